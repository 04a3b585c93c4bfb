#pragma once

// The client's built-in configuration: where the game service, the online
// manual and support are found, and the maker's domain under which the
// settings are kept.
inline constexpr const char* kDefaultServiceHost = "play.vexhall.example";
inline constexpr int kDefaultServicePort = 3984;
inline constexpr const char* kCompanyName = "vexhall.example";
inline constexpr const char* kProductName = "Vexhall";
inline constexpr const char* kSettingsBaseName = "Vexhall";
inline constexpr const char* kSupportMailAddress = "support@vexhall.example";
// No online manual is published for this client: the panels' help buttons
// open the help page bundled with the data (HVContainerBG::helpAddress).
inline constexpr const char* kManualAddress = "";
inline constexpr const char* kManualPageExtension = "shtml";
