-- Web tables of the marks set-up export: the empty mark slots on which the
-- colleges enter internal-assessment and practical marks, the practical and
-- viva-voce pairs, the colleges' IA entry list and the alternate degree codes
-- of the row-by-row export. The bulk loads rely on the unique keys to skip a
-- line whose row exists already.

-- IA mark slots: one per candidate and paper; -1 until the college enters a mark.
create table if not exists marks (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fcollcode varchar(10),
  fregno varchar(20) not null,
  fsubcode varchar(10) not null,
  frepeater varchar(1),
  fyear varchar(10),
  fexamtype varchar(10),
  fmarks decimal(7,2),
  fdeleted varchar(1),
  fpresent varchar(1),
  unique key marks_slot (fdegree, fexamno, fregno, fsubcode),
  key marks_college (fcollcode, fdegree, fexamno, fsubcode)
) engine=InnoDB default charset=utf8mb4;

-- Practical mark slots (viva-voce papers included): fcollcode is the centre
-- that examines, focollcode the candidate's own college.
create table if not exists marks_pr (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fcollcode varchar(10),
  focollcode varchar(10),
  fregno varchar(20) not null,
  fsubcode varchar(10) not null,
  frepeater varchar(1),
  fyear varchar(10),
  fexamtype varchar(10),
  fmarks11 decimal(7,2),
  unique key marks_pr_slot (fdegree, fexamno, fregno, fsubcode),
  key marks_pr_college (fcollcode, fdegree, fexamno, fsubcode)
) engine=InnoDB default charset=utf8mb4;

-- Practical papers and the viva-voce paper examined with each (empty when none).
create table if not exists practical_master (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fprcode varchar(10) not null,
  fvvcode varchar(10),
  ftest varchar(1),
  unique key practical_master_pair (fdegree, fexamno, fprcode)
) engine=InnoDB default charset=utf8mb4;

-- IA entry list: the subjects each college enters IA marks for.
create table if not exists collia (
  fcollcode varchar(10) not null,
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fsubcode varchar(10) not null,
  fyear varchar(10),
  fexamtype varchar(10),
  unique key collia_entry (fcollcode, fdegree, fexamno, fsubcode)
) engine=InnoDB default charset=utf8mb4;

-- The degree code the web uses for a degree description (the name of an
-- office folder).
create table if not exists altdeg (
  fdescpn varchar(100) not null,
  faltdeg varchar(15),
  key altdeg_descpn (fdescpn)
) engine=InnoDB default charset=utf8mb4;
