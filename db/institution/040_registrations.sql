-- Examination registrations: the summary per candidate and degree (candsum),
-- the detail per candidate, exam letter and subject (canddet), the portal's
-- subject options (coptions), and the permanent staging tables that
-- institution 001 keeps in place of temporary work tables.
--
-- Per-letter families carry one column per exam letter a to j. The export's
-- bulk loads skip lines whose key exists and every merge joins on the keys,
-- so the unique keys below are load-bearing.

create table if not exists candsum (
  fdegree varchar(15) not null,
  fregno varchar(20) not null,
  fexamno varchar(1),
  fcollcode varchar(10),
  fyear varchar(10),
  fexamtype varchar(10),
  fappeara varchar(1), fappearb varchar(1), fappearc varchar(1), fappeard varchar(1),
  fappeare varchar(1), fappearf varchar(1), fappearg varchar(1), fappearh varchar(1),
  fappeari varchar(1), fappearj varchar(1),
  fexamfeea decimal(10,2), fexamfeeb decimal(10,2), fexamfeec decimal(10,2),
  fexamfeed decimal(10,2), fexamfeee decimal(10,2), fexamfeef decimal(10,2),
  fexamfeeg decimal(10,2), fexamfeeh decimal(10,2), fexamfeei decimal(10,2),
  fexamfeej decimal(10,2),
  frecptnoa varchar(20), frecptnob varchar(20), frecptnoc varchar(20),
  frecptnod varchar(20), frecptnoe varchar(20), frecptnof varchar(20),
  frecptnog varchar(20), frecptnoh varchar(20), frecptnoi varchar(20),
  frecptnoj varchar(20),
  fremarks varchar(50),
  fcntrcode varchar(10),
  fcntrcodep varchar(10),
  fcntrcodet varchar(10),
  ffreshexam varchar(1),
  ftotalfee decimal(10,2),
  frecptdate varchar(10),
  fdeleted varchar(1),
  unique key candsum_key (fdegree, fregno),
  key candsum_regno (fregno)
) engine=InnoDB default charset=utf8mb4;

create table if not exists canddet (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fregno varchar(20) not null,
  fsubcode varchar(20) not null,
  fcollcode varchar(10),
  fpassmth varchar(10),
  fpresent varchar(1),
  fthpr varchar(1),
  fyear varchar(10),
  fexamtype varchar(10),
  finserted varchar(1),
  fdeleted varchar(1),
  unique key canddet_key (fdegree, fexamno, fregno, fsubcode),
  key canddet_regno (fregno, fexamno)
) engine=InnoDB default charset=utf8mb4;

create table if not exists coptions (
  fdegree varchar(15) not null,
  fexamno varchar(1) not null,
  fregno varchar(20) not null,
  fsubcode varchar(20) not null,
  fcollcode varchar(10),
  fpassmth varchar(10),
  fthpr varchar(1),
  fyear varchar(10),
  fexamtype varchar(10),
  finserted varchar(1),
  unique key coptions_key (fdegree, fexamno, fregno, fsubcode)
) engine=InnoDB default charset=utf8mb4;

-- Permanent staging tables of institution 001: the export only empties them.
create table if not exists tmpcandsum like candsum;
create table if not exists tmpcanddet like canddet;
