// The result notification after a results export, against a local portal:
// which institutions ask, what counts as "there are messages", the captions,
// the warning, and a portal that cannot be reached.
#include <QTcpServer>
#include <gtest/gtest.h>

#include "export/results/results_steps.h"
#include "platform/dialogs/dialogs.h"
#include "shell/portal_request.h"
#include "shell/session.h"
#include "support/http_test_server.h"
#include "support/result_marks_office.h"
#include "support/results_office.h"

using namespace zemra;
using dialogs::Dialogs;
using exporting::results::pushResultNotification;

namespace {

// Fixture that points the portal at a local server and sets the institution in the session
// profile.
class ResultNotificationTest : public test::ResultMarksTest {
 protected:
  // Host, port and scheme are read from install values, so each case's requests reach that case's
  // test server.
  void pointPortalAt(quint16 port) {
    test::setInstallValue("Portal", "Host", "127.0.0.1");
    test::setInstallValue("Portal", "Port", QString::number(port));
    test::setInstallValue("Portal", "Scheme", "http");
  }
  void institution(const QString& code, const QString& variant) {
    shell::session().profile.instCode = code;
    shell::session().profile.instVariant = variant;
    // The database name is the fdbname sent in the first request.
    shell::session().profile.dbName = "tarnova3_res";
  }
};

TEST_F(ResultNotificationTest, AsksThePortalToPrepareAndSendForTheInstitutionsThatHaveIt) {
  struct Case {
    const char* code;
    const char* variant;
    const char* answer;  // of the preparing page
    const char* pages;   // requested, in order
    bool warned;
  } cases[] = {
      {"008", "", "success", "RE1,RE2", false},
      {"008", "D", "SUCCESS", "RE1,RE2", false},
      {"003", "", "Success", "RE1,RE2", false},
      {"003", "D", "success", "", false},
      {"003", "U", "success", "", false},
      {"999", "", "success", "", false},
      {"003", "", " success", "RE1", true},
      {"008", "", "success\r\n", "RE1", true},
      {"008", "", "", "RE1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.variant + "/" + c.answer);
    // A fresh server per case, so requests() holds only this case's calls.
    test::HttpTestServer portal;
    portal.answer("/result_sms_push.php", c.answer);
    portal.answer("/cronjob_sendsms.php", "queued");
    pointPortalAt(portal.port());
    institution(c.code, c.variant);
    Dialogs::reset();
    progress_.captions.clear();

    pushResultNotification(progress_);

    QStringList pages;
    for (const test::RecordedRequest& r : portal.requests()) {
      EXPECT_EQ(r.method, "POST");
      pages << (r.target.startsWith("/result_sms_push.php") ? "RE1" : "RE2");
    }
    EXPECT_EQ(pages.join(",").toStdString(), c.pages);
    if (!pages.isEmpty())
      EXPECT_EQ(QString::fromLatin1(portal.requests()[0].target).toStdString(),
                "/result_sms_push.php?funivcode=" + std::string(c.code) + "&fdbname=tarnova3_res");
    if (pages.size() == 2) {
      EXPECT_EQ(QString::fromLatin1(portal.requests()[1].target).toStdString(),
                "/cronjob_sendsms.php?funivcode=" + std::string(c.code));
      EXPECT_EQ(progress_.captions, (QStringList{"Export Utility...SMS Data Pushing Started...",
                                                 "Export Utility...SMS Sending Started...",
                                                 "Export Utility...SMS Sending Completed..."}));
    }
    // ASSERT keeps the index 0 below from reading past an empty list.
    ASSERT_EQ(Dialogs::shown().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(Dialogs::shown()[0].text.toStdString(), "No Information to Push SMS Notification");
      EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
      EXPECT_EQ(progress_.captions, QStringList{"Export Utility...SMS Data Pushing Started..."});
    }
  }
}

TEST_F(ResultNotificationTest, PortalThatCannotBeReachedIsAnErrorForTheRun) {
  quint16 closedPort = 0;
  {
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
    closedPort = s.serverPort();
  }
  pointPortalAt(closedPort);
  institution("008", "");
  Dialogs::reset();
  EXPECT_THROW(pushResultNotification(progress_), shell::PortalRequestError);
  // The failure surfaces as the exception alone, with no warning shown.
  EXPECT_TRUE(Dialogs::shown().empty());
}

// At the end of a run over a folder without exam file sets: the notification
// still goes, its warning comes before the success message, and a portal
// that cannot be reached ends the run with that error, saying that the
// results themselves were exported.
class ResultNotificationRunTest : public test::ResultsTest {};

TEST_F(ResultNotificationRunTest, RunEndsWithTheNotificationOfItsInstitution) {
  struct Case {
    const char* name;
    bool reachable;
    const char* answer;
    // The expected dialog texts in order: the warning comes before the success message.
    QStringList shown;
    exporting::results::ResultsEnd end;
  } cases[] = {
      {"messages sent", true, "success", {"Exported Successfully"}, exporting::results::ResultsEnd::Finished},
      {"nothing to send", true, "none",
       {"No Information to Push SMS Notification", "Exported Successfully"},
       exporting::results::ResultsEnd::Finished},
      {"portal down", false, "", {}, exporting::results::ResultsEnd::NotificationFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HttpTestServer portal;
    portal.answer("/result_sms_push.php", c.answer);
    quint16 port = portal.port();
    if (!c.reachable) {
      // Closed when the if block ends, so the export is pointed at a refused port.
      QTcpServer s;
      ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
      port = s.serverPort();
    }
    test::setInstallValue("Portal", "Host", "127.0.0.1");
    test::setInstallValue("Portal", "Port", QString::number(port));
    // 003 with no variant is an institution that asks the portal.
    setInstitution("003");
    Dialogs::reset();
    progress_.captions.clear();
    EXPECT_EQ(runExport(inputs()), c.end);
    if (c.reachable) {
      EXPECT_EQ(Dialogs::shownTexts(), c.shown);
      // Caption 1 is the first step of the notification; the run then ends on the plain "Export
      // Utility . . ." caption.
      EXPECT_EQ(progress_.captions.value(1).toStdString(), "Export Utility...SMS Data Pushing Started...");
      EXPECT_EQ(progress_.captions.last().toStdString(), "Export Utility . . .");
    } else {
      // The operator learns that the results went through and only the
      // notification failed, with its reason.
      ASSERT_EQ(Dialogs::shown().size(), 1u);
      EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
      EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("The results were exported, but the portal could not be "
                                                      "notified: "))
          << Dialogs::shown()[0].text.toStdString();
      EXPECT_TRUE(Dialogs::shown()[0].text.contains("refused", Qt::CaseInsensitive))
          << Dialogs::shown()[0].text.toStdString();
    }
    // Two requests after "success", one after any other answer, none when the portal cannot be
    // reached.
    EXPECT_EQ(portal.requests().size(), std::string(c.answer) == "success" ? 2u : c.reachable ? 1u : 0u);
  }
}

}  // namespace
