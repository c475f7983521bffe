// The portal notification request against a local HTTP server: the two pages,
// their queries and bodies, the answer text as received, and the failures the
// results export has to handle.
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "shell/portal_request.h"
#include "shell/session.h"
#include "support/http_test_server.h"

using namespace zemra;

namespace {

shell::PortalTarget localTarget(const test::HttpTestServer& server) {
  shell::PortalTarget t;
  t.host = "127.0.0.1";
  t.port = server.port();
  t.timeoutMs = 3000;
  t.instCode = "003";
  t.dbName = "tarnova3_inst003";
  return t;
}

}  // namespace

TEST(PortalRequest, PostsEachActionToItsPageWithTheUrlAsBody) {
  test::HttpTestServer server;
  server.answer("/result_sms_push.php", "success");
  server.answer("/cronjob_sendsms.php", "sent 12");
  const shell::PortalTarget t = localTarget(server);
  const QString base = "http://127.0.0.1:" + QString::number(server.port());
  struct Case {
    QString action, target, answer;
  } cases[] = {
      {"RE1", "/result_sms_push.php?funivcode=003&fdbname=tarnova3_inst003", "success"},
      {"RE2", "/cronjob_sendsms.php?funivcode=003", "sent 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action.toStdString());
    const size_t before = server.requests().size();
    EXPECT_EQ(shell::postPortalRequest(t, c.action), c.answer);
    ASSERT_EQ(server.requests().size(), before + 1);
    const test::RecordedRequest& r = server.requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(QString::fromLatin1(r.target), c.target);
    EXPECT_EQ(QString::fromUtf8(r.body), base + c.target);
  }
}

TEST(PortalRequest, AnswerTextComesBackExactlyAsSent) {
  test::HttpTestServer server;
  const shell::PortalTarget t = localTarget(server);
  // The results export lower-cases the answer and compares it with "success":
  // "Success" passes, a trailing line end or blank does not, so none may be cut.
  for (const QByteArray& body : {QByteArray("Success"), QByteArray("success\r\n"),
                                 QByteArray(" success"), QByteArray("")}) {
    server.answer("/result_sms_push.php", body);
    EXPECT_EQ(shell::postPortalRequest(t, "RE1"), QString::fromUtf8(body));
  }
  // An error page is an answer too: the caller sees it is not "success".
  server.answer("/result_sms_push.php", "Internal error", 500);
  EXPECT_EQ(shell::postPortalRequest(t, "RE1"), "Internal error");
}

TEST(PortalRequest, QueryValuesAreEncoded) {
  test::HttpTestServer server;
  server.answer("/result_sms_push.php", "success");
  shell::PortalTarget t = localTarget(server);
  t.dbName = "db&fdbname=other #x";
  shell::postPortalRequest(t, "RE1");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target,
            "/result_sms_push.php?funivcode=003&fdbname=db%26fdbname%3Dother%20%23x");
}

TEST(PortalRequest, FailuresReachTheCaller) {
  test::HttpTestServer server;
  shell::PortalTarget t = localTarget(server);
  // Unknown action, no host, a host that is no host name: nothing is sent.
  EXPECT_THROW(shell::postPortalRequest(t, "RE3"), shell::PortalRequestError);
  shell::PortalTarget noHost = t;
  noHost.host.clear();
  EXPECT_THROW(shell::postPortalRequest(noHost, "RE1"), shell::PortalRequestError);
  shell::PortalTarget badHost = t;
  badHost.host = "portal/../x";
  EXPECT_THROW(shell::postPortalRequest(badHost, "RE1"), shell::PortalRequestError);
  shell::PortalTarget badScheme = t;
  badScheme.scheme = "file";
  EXPECT_THROW(shell::postPortalRequest(badScheme, "RE1"), shell::PortalRequestError);
  EXPECT_TRUE(server.requests().empty());

  // A server that takes the request and never answers runs into the time limit.
  server.setSilent(true);
  t.timeoutMs = 300;
  EXPECT_THROW(shell::postPortalRequest(t, "RE2"), shell::PortalRequestError);

  // Nobody listening.
  shell::PortalTarget closed = localTarget(server);
  {
    test::HttpTestServer gone;
    closed.port = gone.port();
  }
  try {
    shell::postPortalRequest(closed, "RE1");
    ADD_FAILURE() << "no error for a closed port";
  } catch (const shell::PortalRequestError& e) {
    EXPECT_NE(e.number(), 0);
    EXPECT_FALSE(e.description().isEmpty());
  }
}

TEST(PortalRequest, CompletionTakesTheTextAfterTheFirstGuidPair) {
  struct Case {
    QString response, guid;
  } cases[] = {
      {"xx GUID GUID: 7F3A\"rest\"", "F3A"},      // 12 after the start, to the next quote
      {"GUID GUID GUID GUID abc\"", "ID GUID abc"},  // the first pair counts
      {"GUID GUID\"", ""},                          // ends before the start
      {"GUID GUID   tail", "tail"},                // no quote: to the end
      {"no marker\"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response.toStdString());
    EXPECT_EQ(shell::portalResponseGuid(c.response), c.guid);
  }
}

TEST(PortalRequest, SessionGivesHostInstitutionAndDatabase) {
  test::HttpTestServer server;
  server.answer("/result_sms_push.php", "success");
  auto& s = shell::session();
  s.reset();
  s.profile.instCode = "008";
  s.profile.dbName = "tarnova3_inst008";
  // Installation settings as written beside the executable.
  QTemporaryDir dir;
  QFile f(dir.filePath("ZemraInstall.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Portal]\r\nScheme=HTTP\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(server.port()) +
          "\r\nTimeoutSeconds=5\r\n");
  f.close();
  s.setProgramFolder(dir.path());
  s.loadInstallSettings();
  EXPECT_EQ(shell::portalHttpRequest("RE1", "", false), "success");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target,
            "/result_sms_push.php?funivcode=008&fdbname=tarnova3_inst008");
  EXPECT_EQ(shell::lastPortalCompletion().response, QString());  // only the asynchronous mode completes

  // The asynchronous mode returns the same answer and completes it.
  const QString page = "GUID GUID : a1b2\" done";
  server.answer("/result_sms_push.php", page.toUtf8());
  EXPECT_EQ(shell::portalHttpRequest("RE1", "", true), page);
  EXPECT_EQ(shell::lastPortalCompletion().response, page);
  EXPECT_EQ(shell::lastPortalCompletion().guid, "a1b2");
  s.setProgramFolder(QString());
  s.reset();
}
