#pragma once

// Geometry options of the main window that the data set's readers and queries
// follow. The main window owns one and hands it to every data set it creates.
struct GeometryOptions {
    // "Long Spacing ( or UTM )": a remote electrode sits at 9999999 instead of
    // 99999.99, so coordinates of UTM size are ordinary positions.
    bool longSpacing = false;
};
