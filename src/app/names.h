#pragma once

// The names that cross windows: every window and every control that another
// window, the tests or the benchmarks look up. The design tables use these
// too, so a name is written once.
namespace name {

// The title every window bears, except the file picker's, and how a screen
// reader says it.
inline constexpr char Title[] = "-= qUaRVeL =-";
inline constexpr char SpokenTitle[] = "Quarvel";

// Windows.
inline constexpr char Quarvel[] = "Quarvel";
inline constexpr char BrowseDirs[] = "BrowseDirs";
inline constexpr char dlgWorking[] = "dlgWorking";
inline constexpr char dlgFilter[] = "dlgFilter";

// The main window.
inline constexpr char txtFileName[] = "txtFileName";
inline constexpr char btnBrowse[] = "btnBrowse";
inline constexpr char btnStart[] = "btnStart";
inline constexpr char btnClose[] = "btnClose";
inline constexpr char lstSitesList[] = "lstSitesList";
inline constexpr char btnMakeList[] = "btnMakeList";
inline constexpr char btnCallCute[] = "btnCallCute";

// The file picker.
inline constexpr char dirBrowseDirs[] = "dirBrowseDirs";
inline constexpr char driveBrowseDrives[] = "driveBrowseDrives";
inline constexpr char lstFiles[] = "lstFiles";
inline constexpr char btnSelect[] = "btnSelect";
inline constexpr char btnCancel[] = "btnCancel";

// The status dialog: its counts, its meter and its timers.
inline constexpr char TotalLines[] = "TotalLines";
inline constexpr char TotalStrings[] = "TotalStrings";
inline constexpr char TotalSitez[] = "TotalSitez";
inline constexpr char lps[] = "lps";
inline constexpr char sps[] = "sps";
inline constexpr char zps[] = "zps";
inline constexpr char TimeEleapsed[] = "TimeEleapsed";
inline constexpr char EventStarter[] = "EventStarter";       // the progress dialog has one too
inline constexpr char PerformanceMeter[] = "PerformanceMeter";

// The progress dialog.
inline constexpr char pbFilter[] = "pbFilter";

} // namespace name
