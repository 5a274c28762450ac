#pragma once

#include <map>
#include <utility>

// The quantities the value filter bounds, by key.
using TFilterQuantity = int;
namespace FilterQuantity {
inline constexpr TFilterQuantity Vp = 0;
inline constexpr TFilterQuantity In = 1;
inline constexpr TFilterQuantity Rho = 2;
inline constexpr TFilterQuantity Dev = 3;
inline constexpr TFilterQuantity M = 4;
inline constexpr TFilterQuantity K = 5;  // geometric factor
inline constexpr TFilterQuantity DevOverM = 6;
inline constexpr TFilterQuantity M1 = 7;  // first window chargeability
inline constexpr TFilterQuantity Stack = 8;
inline constexpr TFilterQuantity RsCheck = 9;
inline constexpr TFilterQuantity Rab = 10;
inline constexpr int Count = 11;
}  // namespace FilterQuantity

// Bounds of the value filter: quantity key -> (minimum, maximum).
using TFilterLimits = std::map<TFilterQuantity, std::pair<float, float>>;
