-- Published results of the examinations: the candidates' subject results and
-- their marks per sub-subject with the answer-script codes of the tabulation.
-- The results export loads them straight from its staging files and relies on
-- the unique keys to skip a line whose row is already there; it removes the
-- rows a new export replaces before it loads.

-- Subject results: one row per candidate, degree, exam letter and subject of
-- one examination (exam year and exam type). Marks, pass months, class and
-- grades are kept as the office system words them ("AB", "Pass", "Fail").
create table if not exists resmarks (
  fregno varchar(20) not null,
  fdegree varchar(15) not null,
  fscheme varchar(10),
  fexamno varchar(1) not null,
  fsubcode varchar(10) not null,
  fthue varchar(10),
  fthvv varchar(10),
  fthia varchar(10),
  fthtot varchar(10),
  fprue varchar(10),
  fprvv varchar(10),
  fpria varchar(10),
  fprtot varchar(10),
  fthpassmth varchar(20),
  fprpassmth varchar(20),
  fmaxmarks varchar(10),
  ftotmarks varchar(10),
  fprevmax varchar(10),
  fprevtot varchar(10),
  fpercent varchar(10),
  fclass varchar(30),
  fmcnumber varchar(200),
  fyear varchar(10) not null default '',
  fexamtype varchar(10) not null default '',
  fclgr varchar(3),
  fgp varchar(10),
  fcp varchar(10),
  fgrade varchar(5),
  fsgpa varchar(10),
  fcredits decimal(5,2),
  fdeleted varchar(1),
  unique key resmarks_key (fdegree, fexamno, fregno, fsubcode, fyear, fexamtype),
  key resmarks_candidate (fregno)
) engine=InnoDB default charset=utf8mb4;

-- Mark details: one row per candidate, subject code (subject and sub-subject
-- joined) and sub-subject name of one examination; the tabulation codes (QP
-- code, packet, register code, bundle number) are written into them after the
-- load.
create table if not exists resmarksdet (
  fregno varchar(20) not null,
  fdegree varchar(15) not null,
  fscheme varchar(10),
  fexamno varchar(1) not null,
  fsubcode varchar(10) not null,
  fssubname varchar(100) not null default '',
  fmarks varchar(10),
  fyear varchar(10) not null default '',
  fexamtype varchar(10) not null default '',
  fdeleted varchar(1),
  fqpcode varchar(15),
  fpacket varchar(10),
  fregcode varchar(20),
  fbundleno varchar(10),
  unique key resmarksdet_key (fdegree, fexamno, fregno, fsubcode, fssubname, fyear, fexamtype),
  key resmarksdet_candidate (fregno)
) engine=InnoDB default charset=utf8mb4;
