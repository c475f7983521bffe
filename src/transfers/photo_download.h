#pragma once
// Students' photos fetched from the photo FTP server into the folder "photos"
// of the program folder, one file per student named by registration number.
#include <QString>

#include "platform/net/ftp_download.h"

namespace zemra::transfers {

// The extension of the local photo: the last four characters of the stored
// path with every "." removed ("a/b.jpg" gives "jpg", "a/b.jpeg" gives "jpeg").
QString photoExtension(const QString& photoPath);

// The remote path of a stored photo path: "httpdocs/" + short code + "/" + path.
QString photoRemotePath(const QString& shortCode, const QString& photoPath);

// The log line of a state of the transfer control (the numbers of the
// Internet transfer control: 0 "None" ... 10 "Disconnected", 11 an error with
// its response code and text, 12 the completed response's text).
QString ftpStateLine(int state, long responseCode, const QString& responseText);

// The photo FTP server of the installation ([PhotoFtp] Host, User, Password,
// TimeoutSeconds).
net::FtpEndpoint photoFtpEndpoint();

}  // namespace zemra::transfers
