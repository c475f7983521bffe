-- Published results: the dates of each examination whose results were
-- exported, and each candidate's revaluation fees and last dates of
-- application. The results export bulk-loads into these tables and relies on
-- their unique keys to keep rows that already exist.

-- One row per degree, exam letter, exam year and exam type.
create table if not exists degexam (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fyear varchar(10) not null,
  fexamtype varchar(1) not null,
  fexamdate varchar(20),
  fsexamdate varchar(6),
  fresultdate varchar(10),
  unique key degexam_key (fdegree, fexamno, fyear, fexamtype)
) engine=InnoDB default charset=utf8mb4;

-- One row per candidate, degree, exam letter, exam year and exam type. Last
-- dates are "yyyy-mm-dd", "0000-00-00" when the service is not open to the
-- candidate.
create table if not exists res_fee (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fregno varchar(20) not null,
  fyear varchar(10) not null,
  fexamtype varchar(10) not null,
  fcollcode varchar(10),
  fresultdate varchar(10),
  frvlastdate varchar(10),
  frtlastdate varchar(10),
  fxeroxlastdate varchar(10),
  fcvlastdate varchar(10),
  frilastdate varchar(10),
  frvfee decimal(10,2),
  frtfee decimal(10,2),
  fxrfee decimal(10,2),
  fcvfee decimal(10,2),
  frifee decimal(10,2),
  fcorrtype varchar(2),
  fdeleted varchar(1),
  unique key res_fee_key (fdegree, fexamno, fregno, fyear, fexamtype),
  key res_fee_college (fcollcode, fregno)
) engine=InnoDB default charset=utf8mb4;
