/*
 * Compile-time strings naming the application, its version, bundle identifier and organization
 * domain.
 */
#pragma once

namespace zorel::host::identity {

inline constexpr auto productName = "ZoRel";
inline constexpr auto version = "0.1.0";
inline constexpr auto bundleIdentifier = "com.zorel.app";
inline constexpr auto organizationDomain = "zorel.com";

} // namespace zorel::host::identity
