#include "platform/dbase/dbf_file.h"

#include "platform/dbase/error.h"
#include "platform/dbase/field_text.h"

#include <QDate>
#include <QFileInfo>
#include <shapefil.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemra::dbase {
namespace {

// ---- I/O hooks -------------------------------------------------------------
// shapelib derives the file name from a base name; the hooks ignore the name it
// builds and open the path of the current call instead. The code page is
// always the office's, so shapelib's look-up of a ".cpg" file finds nothing.
//
// shapelib seeks before every record it reads or writes. The file keeps its
// own position and serves reads from a window of the file read in one call,
// so a seek costs nothing: reading every record, or every tenth, or the
// records an update changed (in file order), reads each part of the file once.
// Writes that follow each other (records appended, or rewritten in order) are
// gathered and written in one call; a read of a range not yet written out
// writes it first.

constexpr std::size_t kWindowSize = 1 << 20;
constexpr std::size_t kWriteBehindSize = 1 << 20;

struct HookFile {
  int fd = -1;
  std::uint64_t position = 0;
  std::unique_ptr<char[]> window{new char[kWindowSize]};
  std::uint64_t windowStart = 0;
  std::size_t windowLength = 0;
  std::vector<char> pending;  // bytes to write at pendingStart
  std::uint64_t pendingStart = 0;
  bool failed = false;  // a write did not reach the file

  bool flushPending() {
    std::size_t done = 0;
    while (done < pending.size()) {
      const ssize_t n = ::pwrite(fd, pending.data() + done, pending.size() - done, off_t(pendingStart + done));
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        failed = true;
        break;
      }
      done += std::size_t(n);
    }
    pending.clear();
    return !failed;
  }

  // Reads at the position; returns the bytes read.
  std::size_t read(char* out, std::size_t bytes) {
    if (!pending.empty() && position < pendingStart + pending.size() && pendingStart < position + bytes)
      flushPending();
    std::size_t got = 0;
    while (got < bytes) {
      const std::uint64_t at = position + got;
      if (at >= windowStart && at < windowStart + windowLength) {
        const std::size_t n = std::min<std::size_t>(bytes - got, windowStart + windowLength - at);
        std::memcpy(out + got, window.get() + (at - windowStart), n);
        got += n;
        continue;
      }
      if (bytes - got >= kWindowSize) {  // a large read goes straight to the caller
        const ssize_t n = ::pread(fd, out + got, bytes - got, off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
        continue;
      }
      ssize_t n;
      do n = ::pread(fd, window.get(), kWindowSize, off_t(at));
      while (n < 0 && errno == EINTR);
      windowStart = at;
      windowLength = n > 0 ? std::size_t(n) : 0;
      if (n <= 0) break;
    }
    position += got;
    return got;
  }

  std::size_t write(const char* in, std::size_t bytes) {
    // Keep the read window what the file will hold.
    const std::uint64_t end = position + bytes;
    if (position < windowStart + windowLength && windowStart < end) {
      const std::uint64_t from = std::max(position, windowStart);
      const std::uint64_t to = std::min(end, windowStart + windowLength);
      std::memcpy(window.get() + (from - windowStart), in + (from - position), std::size_t(to - from));
    }
    if (!pending.empty() && (position != pendingStart + pending.size() || pending.size() + bytes > kWriteBehindSize))
      flushPending();
    if (pending.empty()) pendingStart = position;
    pending.insert(pending.end(), in, in + bytes);
    if (pending.size() >= kWriteBehindSize) flushPending();
    position = end;
    return failed ? 0 : bytes;
  }
};

thread_local const char* t_targetPath = nullptr;
thread_local std::string t_lastLibraryError;

HookFile* asHook(SAFile f) { return reinterpret_cast<HookFile*>(f); }

SAFile hookOpen(const char* name, const char* access) {
  const std::size_t n = std::strlen(name);
  if (n >= 4 && strcasecmp(name + n - 4, ".cpg") == 0) return nullptr;
  if (!t_targetPath) return nullptr;
  const bool update = std::strchr(access, '+') != nullptr;
  int flags = O_CLOEXEC;
  if (access[0] == 'w') {
    flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
  } else {
    flags |= update ? O_RDWR : O_RDONLY;
  }
  const int fd = ::open(t_targetPath, flags, 0666);
  if (fd < 0) return nullptr;
  auto* h = new HookFile;
  h->fd = fd;
  return reinterpret_cast<SAFile>(h);
}
SAOffset hookRead(void* p, SAOffset size, SAOffset n, SAFile f) {
  if (size == 0 || n == 0) return 0;
  return asHook(f)->read(static_cast<char*>(p), std::size_t(size * n)) / size;
}
SAOffset hookWrite(void* p, SAOffset size, SAOffset n, SAFile f) {
  if (size == 0 || n == 0) return 0;
  return asHook(f)->write(static_cast<const char*>(p), std::size_t(size * n)) / size;
}
SAOffset hookSeek(SAFile f, SAOffset offset, int whence) {
  HookFile* h = asHook(f);
  switch (whence) {
    case SEEK_SET: h->position = offset; return 0;
    case SEEK_CUR: h->position += offset; return 0;
    case SEEK_END: {
      h->flushPending();
      struct stat st {};
      if (::fstat(h->fd, &st) != 0) return 1;
      h->position = std::uint64_t(st.st_size) + offset;
      return 0;
    }
    default: return 1;
  }
}
SAOffset hookTell(SAFile f) { return static_cast<SAOffset>(asHook(f)->position); }
int hookFlush(SAFile f) { return asHook(f)->flushPending() ? 0 : -1; }
int hookClose(SAFile f) {
  HookFile* h = asHook(f);
  const bool ok = h->flushPending();
  const int rc = ::close(h->fd);
  delete h;
  return ok && rc == 0 ? 0 : -1;
}
int hookRemove(const char*) { return 0; }  // shapelib only tries to remove a ".cpg"
void hookError(const char* message) { t_lastLibraryError = message ? message : ""; }
double hookAtof(const char* s) { return std::strtod(s, nullptr); }

SAHooks* hooks() {
  static SAHooks h = [] {
    SAHooks x{};
    x.FOpen = hookOpen;
    x.FRead = hookRead;
    x.FWrite = hookWrite;
    x.FSeek = hookSeek;
    x.FTell = hookTell;
    x.FFlush = hookFlush;
    x.FClose = hookClose;
    x.Remove = hookRemove;
    x.Error = hookError;
    x.Atof = hookAtof;
    return x;
  }();
  return &h;
}

// Points the hooks at one path for the duration of an open or create call.
class TargetPath {
 public:
  explicit TargetPath(const QByteArray& path) : path_(path) { t_targetPath = path_.constData(); }
  ~TargetPath() { t_targetPath = nullptr; }

 private:
  QByteArray path_;
};

// ---- code page -------------------------------------------------------------

void appendUtf8(const encoding::CodePage& page, const char* p, int n, std::string& out) {
  out.clear();
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.append(page.utf8(b));
    }
  }
}

std::string textOf(const FieldValue& v) {
  switch (v.kind) {
    case FieldValue::Null: return {};
    case FieldValue::Integer: return std::to_string(v.integer);
    case FieldValue::Real: return QString::number(v.real, 'g', 15).toStdString();
    case FieldValue::Text: return v.text;
  }
  return {};
}

// Whether a number field's text (already trimmed) is written as a dBASE
// number: an optional sign, digits and an optional decimal point with digits
// after it; nothing else ("1O", "12abc", "0x7E", "1e3", "****") is one.
// *point gets the position of the point (-1 without one).
bool isNumberText(const char* p, int n, int* point) {
  if (n <= 0) return false;
  int i = p[0] == '-' || p[0] == '+' ? 1 : 0;
  int digits = 0;
  *point = -1;
  for (; i < n; ++i) {
    const char c = p[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && *point < 0) {
      *point = i;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// Digits a double gives back exactly, in any position of the decimal point.
constexpr int kExactDigits = 15;

// Parses a number field's text (already trimmed); false when it is not a
// number, or is one that cannot be held exactly: an integer beyond 64 bits, or
// a number with decimals of more than 15 significant digits (a double would
// round it, "1234567890123456789" becoming 1234567890123456768).
bool parseNumber(const char* p, int n, int decimals, FieldValue& out) {
  int point = -1;
  if (!isNumberText(p, n, &point)) return false;
  if (decimals == 0 && point < 0) {
    std::int64_t v = 0;
    const char* from = p[0] == '+' ? p + 1 : p;
    const auto [end, ec] = std::from_chars(from, p + n, v);
    if (ec != std::errc() || end != p + n) return false;
    out.kind = FieldValue::Integer;
    out.integer = v;
    return true;
  }
  // Significant digits: from the first digit that is not 0 to the end of the
  // integer part, or to the last digit of the fraction that is not 0.
  const int integerEnd = point < 0 ? n : point;
  int first = -1, last = integerEnd - 1;
  for (int i = 0; i < n; ++i)
    if (p[i] >= '1' && p[i] <= '9') {
      if (first < 0) first = i;
      if (i > integerEnd) last = i;
    }
  int significant = 0;
  for (int i = first; first >= 0 && i <= last; ++i) significant += p[i] >= '0' && p[i] <= '9';
  if (significant > kExactDigits) return false;
  char buf[64];
  if (n >= static_cast<int>(sizeof buf)) return false;
  std::memcpy(buf, p, n);
  buf[n] = '\0';
  char* end = nullptr;
  const double d = std::strtod(buf, &end);
  if (end != buf + n || !std::isfinite(d)) return false;
  out.kind = FieldValue::Real;
  out.real = d;
  return true;
}

// A date field's eight digits as a real calendar date.
bool isCalendarDate(const char* p) {
  const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
  const int m = (p[4] - '0') * 10 + (p[5] - '0');
  const int d = (p[6] - '0') * 10 + (p[7] - '0');
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

QString fieldLabel(const FieldDef& f) { return QString::fromLatin1(f.name); }

DBFHandle dbf(void* handle) { return static_cast<DBFHandle>(handle); }

}  // namespace

QString displayNameOf(const QString& fileName) {
  QString s = fileName;
  s.replace(QLatin1Char('.'), QLatin1Char('#'));
  return s;
}

QString DbfFile::unreadableKeyMessage(const FieldDef& f, const char* record, int recordIndex) const {
  const QString stored = codePage_->toUnicode(QByteArray(record + f.offset, f.width)).trimmed();
  QString kind;
  switch (f.type) {
    case 'D': kind = QStringLiteral("which is not a date"); break;
    case 'L': kind = QStringLiteral("which is not a logical value"); break;
    default: {
      const QByteArray text = stored.toLatin1();
      int point = -1;
      kind = isNumberText(text.constData(), int(text.size()), &point)
                 ? QStringLiteral("a number with more digits than can be held exactly")
                 : QStringLiteral("which is not a number");
    }
  }
  return QStringLiteral("'%1', record %2: field %3 holds \"%4\", %5. The run matches rows by this field "
                        "and stops here; correct the record in the office system and run again.")
      .arg(displayName_)
      .arg(recordIndex + 1)
      .arg(QString::fromLatin1(f.name), stored, kind);
}

void DbfFile::fail(const QString& message) {
  DBFClose(dbf(handle_));
  handle_ = nullptr;
  throw Error(message);
}

DbfFile::DbfFile(const QString& path, bool writable, const QString& displayName) : displayName_(displayName) {
  const QFileInfo info(path);
  if (!info.isFile()) throw Error(QStringLiteral("Could not find file '%1'.").arg(path));
  TargetPath target(QFile::encodeName(path));
  t_lastLibraryError.clear();
  handle_ = DBFOpenLL("table.dbf", writable ? "rb+" : "rb", hooks());
  if (!handle_) {
    QFile probe(path);
    if (!probe.open(writable ? QIODevice::ReadWrite : QIODevice::ReadOnly))
      throw Error(QStringLiteral("Could not open file '%1': %2").arg(path, probe.errorString()));
    throw Error(QStringLiteral("'%1' is not a dBASE table or its header is damaged.").arg(displayName_));
  }
  recordLength_ = dbf(handle_)->nRecordLength;

  // shapelib checks that the fields fit the record; what it leaves to us: names
  // usable as column names, a header that adds up, a code page read here, and
  // a file as long as the records it announces.
  const int count = DBFGetFieldCount(dbf(handle_));
  int offset = 1;
  for (int i = 0; i < count; ++i) {
    FieldDef f;
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(dbf(handle_), i, name, &f.width, &f.decimals);
    f.name = QByteArray(name);
    f.type = DBFGetNativeFieldType(dbf(handle_), i);
    f.offset = offset;
    offset += f.width;
    bool nameOk = !f.name.isEmpty();
    for (char c : f.name) nameOk = nameOk && c > 0x20 && c < 0x7f && c != '"';
    for (const FieldDef& other : fields_) nameOk = nameOk && other.name.compare(f.name, Qt::CaseInsensitive) != 0;
    if (!nameOk) fail(QStringLiteral("'%1' is not a dBASE table or its header is damaged.").arg(displayName_));
    fields_.append(f);
  }
  checkLayout();

  const int page = encoding::languageDriverCodePage(static_cast<unsigned char>(dbf(handle_)->iLanguageDriver));
  if (page < 0)
    fail(QStringLiteral("'%1': its header marks the language driver %2, whose code page is not known here; "
                        "the table cannot be read.")
             .arg(displayName_, QStringLiteral("0x%1").arg(dbf(handle_)->iLanguageDriver, 2, 16, QLatin1Char('0'))));
  if (page > 0) {
    codePage_ = encoding::codePage(page);
    if (!codePage_)
      fail(QStringLiteral("'%1': its header marks code page %2, which this program does not read; "
                          "the table cannot be read.")
               .arg(displayName_)
               .arg(page));
  }

  const qint64 expected = qint64(dbf(handle_)->nHeaderLength) + qint64(dbf(handle_)->nRecords) * recordLength_;
  if (info.size() < expected) {
    const qint64 present = (info.size() - dbf(handle_)->nHeaderLength) / recordLength_;
    fail(QStringLiteral("'%1' is damaged: its header announces %2 records, the file holds %3.")
             .arg(displayName_)
             .arg(dbf(handle_)->nRecords)
             .arg(qMax<qint64>(0, present)));
  }
  // More bytes than the records announced (beyond the end-of-file mark): the
  // records are out of step with the header, and reading them would give
  // shifted values. Refused as the other damage of that kind is.
  if (info.size() > expected + 1)
    fail(QStringLiteral("%1 ('%2': its header announces %3 records of %4 bytes, the file is %5 bytes long.)")
             .arg(QString::fromLatin1(kDamagedIndexMessage), displayName_)
             .arg(dbf(handle_)->nRecords)
             .arg(recordLength_)
             .arg(info.size()));
}

// A header whose record layout does not add up makes every value of every
// record come from the wrong bytes (a header length one byte too big reads
// each record one byte late, "12" as "122"): such a table is refused before
// any record is read, with a message that blames the header.
void DbfFile::checkLayout() {
  auto damaged = [&](const QString& what) {
    fail(QStringLiteral("%1 ('%2' is damaged: %3.)")
             .arg(QString::fromLatin1(kDamagedIndexMessage), displayName_, what));
  };
  int end = 1;  // the deletion flag
  for (const FieldDef& f : fields_) {
    if (f.width < 1)
      damaged(QStringLiteral("its header gives the field %1 a width of %2")
                  .arg(QString::fromLatin1(f.name))
                  .arg(f.width));
    end += f.width;
  }
  if (end != recordLength_)
    damaged(QStringLiteral("its header gives records of %1 bytes, but its fields take %2").arg(recordLength_).arg(end));

  // The records start right behind the field descriptions and their end mark
  // (0x0D). Zeros may follow the mark; a Visual FoxPro table keeps a link to
  // its database container (263 bytes) there.
  const int headerLength = dbf(handle_)->nHeaderLength;
  const int descriptionsEnd = 32 + 32 * int(fields_.size());
  std::vector<char> header(std::size_t(std::max(headerLength, 0)));
  HookFile* file = asHook(dbf(handle_)->fp);
  file->position = 0;
  const bool read = file->read(header.data(), header.size()) == header.size();
  bool fits = read && headerLength > descriptionsEnd && header[std::size_t(descriptionsEnd)] == 0x0D;
  const auto version = static_cast<unsigned char>(header.empty() ? 0 : header[0]);
  const bool visualFoxPro = version == 0x30 || version == 0x31 || version == 0x32;
  if (fits && !(visualFoxPro && headerLength == descriptionsEnd + 1 + 263))
    fits = std::all_of(header.begin() + descriptionsEnd + 1, header.end(), [](char c) { return c == 0; });
  if (!fits)
    damaged(QStringLiteral("its header says the records start at byte %1, its field descriptions end at byte %2")
                .arg(headerLength)
                .arg(descriptionsEnd + 1));
}

DbfFile::~DbfFile() {
  try {
    close();
  } catch (...) {
  }
}

void DbfFile::create(const QString& path, const QList<FieldDef>& fields, const QString& displayName) {
  TargetPath target(QFile::encodeName(path));
  DBFHandle h = DBFCreateLL("table.dbf", "LDID/87", hooks());
  if (!h) throw Error(QStringLiteral("Could not create '%1'.").arg(displayName));
  for (const FieldDef& f : fields) {
    if (DBFAddNativeFieldType(h, f.name.constData(), f.type, f.width, f.decimals) < 0) {
      DBFClose(h);
      QFile::remove(path);
      throw Error(QStringLiteral("Could not create the field %1 of '%2'.").arg(fieldLabel(f), displayName));
    }
  }
  DBFUpdateHeader(h);  // writes the header of a table that stays without records
  DBFClose(h);
}

int DbfFile::recordCount() const { return handle_ ? DBFGetRecordCount(dbf(handle_)) : 0; }

const char* DbfFile::record(int i) {
  const char* r = DBFReadTuple(dbf(handle_), i);
  if (!r || (r[0] != ' ' && r[0] != '*')) throw Error(QString::fromLatin1(kDamagedIndexMessage));
  return r;
}

void DbfFile::writeRecord(int i, const char* record) {
  if (i == recordCount() && !appended_) {
    // shapelib writes the end-of-file mark after each appended record, which
    // breaks a run of appends into seeks; the mark is written once, at close.
    DBFSetWriteEndOfFileChar(dbf(handle_), 0);
    appended_ = true;
  }
  if (!DBFWriteTuple(dbf(handle_), i, const_cast<char*>(record)))
    throw Error(QStringLiteral("Could not write record %1 of '%2'.").arg(i + 1).arg(displayName_));
  modified_ = true;
}

void DbfFile::markDeleted(int i) {
  if (!DBFMarkRecordDeleted(dbf(handle_), i, 1))
    throw Error(QStringLiteral("Could not delete record %1 of '%2'.").arg(i + 1).arg(displayName_));
  modified_ = true;
}

void DbfFile::close() {
  if (!handle_) return;
  if (appended_) {
    // Writing the last record again puts the end-of-file mark behind it.
    const int last = recordCount() - 1;
    DBFSetWriteEndOfFileChar(dbf(handle_), 1);
    if (const char* r = DBFReadTuple(dbf(handle_), last)) {
      const QByteArray copy(r, recordLength_);
      DBFWriteTuple(dbf(handle_), last, const_cast<char*>(copy.constData()));
    }
    appended_ = false;
  }
  bool written = true;
  if (modified_) {
    const QDate today = QDate::currentDate();
    DBFSetLastModifiedDate(dbf(handle_), today.year() - 1900, today.month(), today.day());
    // Writes are gathered by the I/O hooks; one that cannot reach the disk
    // (a full disk, a file gone read-only) shows here, not lost in silence.
    DBFUpdateHeader(dbf(handle_));
    written = !asHook(dbf(handle_)->fp)->failed;
  }
  DBFClose(dbf(handle_));
  handle_ = nullptr;
  if (!written) throw Error(QStringLiteral("Could not write '%1'.").arg(displayName_));
}

bool DbfFile::decode(const FieldDef& f, const char* record, FieldValue& out) const {
  const char* p = record + f.offset;
  int n = f.width;
  out.kind = FieldValue::Null;
  switch (f.type) {
    case 'N':
    case 'F': {
      while (n > 0 && field::isBlank(p[n - 1])) --n;
      while (n > 0 && field::isBlank(*p)) ++p, --n;
      // Blank: empty. Filled with "*" where dBASE could not fit the number: the
      // value is lost, and said so like any other that is not a number.
      if (n == 0) return true;
      if (parseNumber(p, n, f.decimals, out)) return true;
      out.kind = FieldValue::Null;
      return false;
    }
    case 'D': {
      if (n < 8) return true;
      bool digits = true, zero = true, blank = true;
      for (int i = 0; i < 8; ++i) {
        digits = digits && p[i] >= '0' && p[i] <= '9';
        zero = zero && p[i] == '0';
        blank = blank && field::isBlank(p[i]);
      }
      if (blank || zero) return true;
      if (!digits || !isCalendarDate(p)) return false;
      out.kind = FieldValue::Text;
      out.text.assign(p, 4);
      out.text.push_back('-');
      out.text.append(p + 4, 2);
      out.text.push_back('-');
      out.text.append(p + 6, 2);
      return true;
    }
    case 'L': {
      switch (field::logical(p, n)) {
        case 1:
          out.kind = FieldValue::Text;
          out.text = "True";
          return true;
        case 0:
          out.kind = FieldValue::Text;
          out.text = "False";
          return true;
        case field::kUnset:
          return true;
        default:
          return false;
      }
    }
    default: {
      while (n > 0 && field::isBlank(p[n - 1])) --n;
      if (n == 0) return true;
      out.kind = FieldValue::Text;
      appendUtf8(*codePage_, p, n, out.text);
      return true;
    }
  }
}

void DbfFile::encode(const FieldDef& f, const FieldValue& v, char* record) const {
  char* p = record + f.offset;
  const int n = f.width;
  switch (f.type) {
    case 'N':
    case 'F': {
      std::memset(p, ' ', n);
      if (v.kind == FieldValue::Null) return;
      double number = 0;
      bool isInteger = false;
      std::int64_t integer = 0;
      if (v.kind == FieldValue::Integer) {
        isInteger = true;
        integer = v.integer;
      } else if (v.kind == FieldValue::Real) {
        number = v.real;
      } else {
        const QByteArray t = QByteArray::fromStdString(v.text).trimmed();
        FieldValue parsed;
        if (t.isEmpty()) return;
        if (!parseNumber(t.constData(), int(t.size()), 1, parsed))
          throw Error(QStringLiteral("Data type mismatch: '%1' is not a number for the field %2 of '%3'.")
                          .arg(QString::fromStdString(v.text), fieldLabel(f), displayName_));
        number = parsed.real;
      }
      char buf[400];
      int len = n + 1;  // stays "too long" for a value that cannot be written
      if (f.decimals == 0) {
        if (isInteger) {
          len = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(integer));
        } else if (std::isfinite(number) && std::fabs(number) < 9e18) {
          len = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::llround(number)));
        }
      } else {
        if (isInteger) number = static_cast<double>(integer);
        if (std::isfinite(number) && std::fabs(number) < 1e300)
          len = std::snprintf(buf, sizeof buf, "%.*f", f.decimals, number);
      }
      if (len < 0 || len > n)
        throw Error(QStringLiteral("Numeric field overflow: %1 does not fit the field %2 of '%3'.")
                        .arg(QString::fromStdString(textOf(v)), fieldLabel(f), displayName_));
      std::memcpy(p + (n - len), buf, len);
      return;
    }
    case 'D': {
      std::memset(p, ' ', n);
      if (v.kind == FieldValue::Null) return;
      const std::string t = textOf(v);
      QDate d = QDate::fromString(QString::fromStdString(t.substr(0, 10)), QStringLiteral("yyyy-MM-dd"));
      if (!d.isValid()) d = QDate::fromString(QString::fromStdString(t.substr(0, 8)), QStringLiteral("yyyyMMdd"));
      if (!d.isValid() || n < 8)
        throw Error(QStringLiteral("Data type mismatch: '%1' is not a date for the field %2 of '%3'.")
                        .arg(QString::fromStdString(t), fieldLabel(f), displayName_));
      const QByteArray digits = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
      std::memcpy(p, digits.constData(), 8);
      return;
    }
    case 'L': {
      if (n < 1) return;
      if (v.kind == FieldValue::Null) {
        std::memset(p, ' ', n);
        p[0] = '?';
        return;
      }
      char c = 0;
      if (v.kind == FieldValue::Integer) {
        c = v.integer ? 'T' : 'F';
      } else if (v.kind == FieldValue::Real) {
        c = v.real != 0 ? 'T' : 'F';
      } else if (!v.text.empty()) {
        switch (v.text[0]) {
          case 'T': case 't': case 'Y': case 'y': case '1': c = 'T'; break;
          case 'F': case 'f': case 'N': case 'n': case '0': c = 'F'; break;
          default: break;
        }
      }
      if (!c)
        throw Error(QStringLiteral("Data type mismatch: '%1' is not a logical value for the field %2 of '%3'.")
                        .arg(QString::fromStdString(v.text), fieldLabel(f), displayName_));
      std::memset(p, ' ', n);
      p[0] = c;
      return;
    }
    default: {
      if (!f.isColumn()) return;
      std::memset(p, ' ', n);
      if (v.kind == FieldValue::Null) return;
      const std::string text = textOf(v);
      if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::memcpy(p, text.data(), std::min<std::size_t>(n, text.size()));  // plain ASCII is the same bytes
        return;
      }
      const QString unicode = QString::fromStdString(text);
      // A character without a code would be stored as "?": refused instead.
      const QString missing = codePage_->charactersWithoutCode(unicode);
      if (!missing.isEmpty())
        throw Error(QStringLiteral("The text \"%1\" cannot be written to the field %2 of '%3': the characters %4 "
                                   "cannot be stored in its code page %5.")
                        .arg(unicode, fieldLabel(f), displayName_, missing)
                        .arg(codePage_->number()));
      const QByteArray bytes = codePage_->fromUnicode(unicode);
      std::memcpy(p, bytes.constData(), qMin<qsizetype>(n, bytes.size()));
      return;
    }
  }
}

}  // namespace zemra::dbase
