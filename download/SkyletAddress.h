#pragma once

#include <QString>
#include <optional>

// The wireless box's address as its masked edit shows it: four fields of
// three characters at positions 1, 5, 9 and 13, blank-filled. The address
// when every field holds a number from 0 to 255, nothing otherwise.
std::optional<QString> SkyletAddressFromFields(const QString& displayed);
