#pragma once
// The office system's day log sent to the central log database.
//
// The office keeps its day log in the dBASE table daylog of a fixed folder
// (installation setting [Transfers] DayLogFolder). The rows not uploaded yet
// (fdeleted = 0, with a computer name) are staged in CSV\mfcupl.csv, loaded
// into a temporary copy of tarnova3_empty.daylog and added to the central
// table with "insert ignore" (its unique key skips rows already there); then
// the local rows are flagged as uploaded (fdeleted = 1).
#include <QString>
#include <functional>

namespace zemra::transfers {

// The central log database and the staging file of the upload.
inline constexpr const char* kCentralLogDatabase = "tarnova3_empty";
inline constexpr const char* kDayLogStagingFile = "mfcupl.csv";

// The office folder holding daylog: [Transfers] DayLogFolder, "k:\empty\" by default.
QString dayLogFolder();

// Runs the upload from the given office folder. Progress texts go to
// `status`; the outcome is shown as a message box. Returns true when the rows
// were uploaded and flagged.
bool uploadDayLog(const QString& folder, const std::function<void(const QString&)>& status);

// The main window's command "&Upload MCF": the upload from dayLogFolder() with
// its progress in panel 1 of the main window's status bar.
void upload_mcf();

}  // namespace zemra::transfers
