-- Post-graduate admission, qualifying marks and ranks: the applicants' list
-- of own-institution students (x1), the qualifying marks per semester and
-- subject (entvalmarks) with the attempts per semester (entattempt), the
-- staging table of the dBASE marks upload (entcummarks), and the merit
-- columns of the applicants' course rows (entoptdeg). The marks and attempts
-- are made with the merit list (140_pg_merit.sql), the course rows with the
-- allotments (130_pg_allotment.sql); they get here the columns and keys the
-- uploads and the rank generation add.

-- Applicants with their qualifying degree and register number; funivstud "Y"
-- marks those who studied at this institution. Filled by the portal.
create table if not exists x1 (
  fappno varchar(20),
  fqdegree varchar(10),
  fqregno varchar(20),
  funivstud varchar(1),
  key x1_student (funivstud, fqregno)
) engine=InnoDB default charset=utf8mb4;
alter table x1 add column if not exists fqdegree varchar(10);
alter table x1 add column if not exists fqregno varchar(20);
alter table x1 add column if not exists funivstud varchar(1);

-- Qualifying marks (made in 140_pg_merit.sql) per register number, exam letter
-- and subject (or subject group); the loads skip rows whose register number,
-- exam letter and subject are present already.
alter table entvalmarks add column if not exists fcollcode varchar(10);
alter table entvalmarks add column if not exists fsecmarks decimal(10,2);
alter table entvalmarks add column if not exists fclass varchar(5);
alter table entvalmarks add column if not exists fdeleted varchar(1);
create unique index if not exists entvalmarks_key on entvalmarks (fregno, fexamno, fsubcode);

-- Attempts (made in 140_pg_merit.sql) per exam letter A to J of the qualifying
-- degree; the load skips a degree and register number present already.
alter table entattempt add column if not exists fnoattg int;
alter table entattempt add column if not exists fnoatth int;
alter table entattempt add column if not exists fnoatti int;
alter table entattempt add column if not exists fnoattj int;
alter table entattempt add column if not exists fdeleted varchar(1);
create unique index if not exists entattempt_key on entattempt (fdegree, fregno);

-- Passed subjects of the last dBASE marks upload, one row per candidate,
-- exam and subject.
create table if not exists entcummarks (
  fdegree varchar(10),
  fexamno varchar(1),
  fregno varchar(20),
  fsubcode varchar(20),
  fcollcode varchar(10),
  fmarks decimal(10,2),
  fpass varchar(1),
  fpassmth varchar(20),
  key entcummarks_student (fregno, fexamno)
) engine=InnoDB default charset=utf8mb4;

-- The merit columns of the applicants' course rows (made in
-- 130_pg_allotment.sql), written by the rank generation.
alter table entoptdeg add column if not exists fmeritallow varchar(1);
alter table entoptdeg add column if not exists fprevdeg varchar(10);
alter table entoptdeg add column if not exists fsubcode varchar(20);
alter table entoptdeg add column if not exists fper decimal(10,2);
alter table entoptdeg add column if not exists f1per decimal(10,2);
alter table entoptdeg add column if not exists f2per decimal(10,2);
alter table entoptdeg add column if not exists f3per decimal(10,2);
alter table entoptdeg add column if not exists fsecmarks decimal(10,2);
alter table entoptdeg add column if not exists fmaxmarks decimal(10,2);
alter table entoptdeg add column if not exists f1secmarks decimal(10,2);
alter table entoptdeg add column if not exists f1maxmarks decimal(10,2);
alter table entoptdeg add column if not exists f2secmarks decimal(10,2);
alter table entoptdeg add column if not exists f2maxmarks decimal(10,2);
alter table entoptdeg add column if not exists f3secmarks decimal(10,2);
alter table entoptdeg add column if not exists f3maxmarks decimal(10,2);
alter table entoptdeg add column if not exists fstatus varchar(5);
alter table entoptdeg add column if not exists fmeritstatus varchar(40);

