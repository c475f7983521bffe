-- Tables of the institution database that no feature owns: the office's set-up
-- and the web portals make and fill them; the features read them, append log
-- rows and keep two counters of `control` (010_shell.sql).

-- Activity log of operations that change data in bulk; rows are only appended.
-- fdate is "yyyy-mm-dd", ftime "hh:mm:ss am/pm", ftype a two-to-four letter
-- operation code or empty; flog2 is always null.
create table if not exists userlog (
  fusername varchar(50),
  fdate varchar(10),
  ftime varchar(11),
  flog1 varchar(1000),
  flog2 varchar(1000),
  ftype varchar(4)
) engine=InnoDB default charset=utf8mb4;

-- Absentee and malpractice entries per candidate and question paper of one
-- examination (fyear, fexamtype); fabstype "M" marks malpractice. The key lets
-- the close-data copy into the backup database keep rows already there.
create table if not exists absent (
  fregno varchar(20) not null,
  fqpcode varchar(20) not null,
  fabstype varchar(5),
  fyear varchar(4) not null,
  fexamtype varchar(5) not null,
  fdegree varchar(10),
  fexamno varchar(1),
  fcollcode varchar(10),
  fcsubcode varchar(20),
  primary key (fregno, fqpcode, fyear, fexamtype),
  key absent_exam (fyear, fexamtype)
) engine=InnoDB default charset=utf8mb4;

-- Colleges taking part in post-graduate admission.
create table if not exists entcoll (
  fcollcode varchar(10) not null primary key,
  fcollname varchar(200),
  fshortname varchar(50),
  forder int
) engine=InnoDB default charset=utf8mb4;

-- Which previous degree (and subject) makes an applicant eligible for a
-- post-graduate course; fnewsub "ATOT" means the aggregate of all subjects;
-- rows with fdeleted "T" are ignored.
create table if not exists enteligdeg (
  fdegree varchar(10) not null,
  fprevdeg varchar(10) not null,
  fsubcode varchar(20),
  fnewsub varchar(20),
  fdeleted varchar(1),
  key enteligdeg_course (fdegree, fprevdeg, fsubcode)
) engine=InnoDB default charset=utf8mb4;

-- Previous-degree marks entered by applicants, per application, previous degree
-- and subject; fsubcode "ATOT" with fcombcode "TOT" is the total row, fcombcode
-- "lan" a language row. Semester marks a to h: obtained (f?mo), maximum (f?mm).
create table if not exists entprevmarks (
  fappno varchar(20) not null,
  fdegree varchar(10) not null,
  fsubcode varchar(20) not null,
  fcombcode varchar(10),
  famo decimal(10,2), fbmo decimal(10,2), fcmo decimal(10,2), fdmo decimal(10,2),
  femo decimal(10,2), ffmo decimal(10,2), fgmo decimal(10,2), fhmo decimal(10,2),
  famm decimal(10,2), fbmm decimal(10,2), fcmm decimal(10,2), fdmm decimal(10,2),
  femm decimal(10,2), ffmm decimal(10,2), fgmm decimal(10,2), fhmm decimal(10,2),
  fsecmarks decimal(10,2),
  fmaxmarks decimal(10,2),
  primary key (fappno, fdegree, fsubcode)
) engine=InnoDB default charset=utf8mb4;

-- Applicants' interest by mobile number; the open-round lists take "F" rows.
create table if not exists entstudint (
  fmobile varchar(15) not null primary key,
  finterested varchar(1)
) engine=InnoDB default charset=utf8mb4;

-- Texts of the web portal's message boards; the office edits the boards "0"
-- (flash), "1" (main), "RES" (result) and "EAF" (examination application).
-- A key may hold more than one row.
create table if not exists message_board (
  college_code varchar(20) not null,
  display_from date,
  display_to date,
  message text,
  key message_board_code (college_code)
) engine=InnoDB default charset=utf8mb4;
