-- Post-graduate merit list: what the merit computation reads (the course
-- rows with entrance marks and presence, the applicant master, the
-- university's own valuation marks and attempts) and the stored candidate
-- list (entcandlist) it writes with the ranks. The course master, the course
-- rows, the applicant master, the allotments and the candidate list are made
-- with the allotments (130_pg_allotment.sql); only the columns the merit list
-- adds are added here.

-- Course rows (made in 130_pg_allotment.sql): the merit list reads the
-- entrance marks and presence.
alter table entoptdeg add column if not exists fregno varchar(20);
alter table entoptdeg add column if not exists fentmarks decimal(10,2);
alter table entoptdeg add column if not exists fpresent varchar(1);

-- Attempts per semester (A to F) of the university's own students; the
-- degree code may carry the characters "2" and "3".
create table if not exists entattempt (
  fdegree varchar(10) not null,
  fregno varchar(20) not null,
  fnoatta int, fnoattb int, fnoattc int, fnoattd int, fnoatte int, fnoattf int,
  key entattempt_student (fregno, fdegree)
) engine=InnoDB default charset=utf8mb4;

-- The university's own valuation marks of its students, per exam letter A to
-- F and subject.
create table if not exists entvalmarks (
  fdegree varchar(10) not null,
  fregno varchar(20) not null,
  fexamno varchar(1) not null,
  fnewsub varchar(20),
  fsubtype varchar(5),
  fmarks decimal(10,2),
  fmaxmarks decimal(10,2),
  key entvalmarks_student (fregno, fdegree)
) engine=InnoDB default charset=utf8mb4;
alter table entvalmarks add column if not exists fsubcode varchar(20) not null default '';

-- The stored candidate list (made in 130_pg_allotment.sql): one row per
-- course and applicant, the merit row of the computation, its rank (frank),
-- a second rank (frank1) and the rejection flag (freject, 'T') set from
-- outside; the merit list adds its copies of the keys and the attempts.
-- Rows go in by column name.
alter table entcandlist add column if not exists funivstud1 varchar(1);
alter table entcandlist add column if not exists fqregno1 varchar(20);
alter table entcandlist add column if not exists fdegree1 varchar(5);
alter table entcandlist add column if not exists fappno1 varchar(20);
alter table entcandlist add column if not exists fregno1 varchar(20);
alter table entcandlist add column if not exists fnoatta int;
alter table entcandlist add column if not exists fnoattb int;
alter table entcandlist add column if not exists fnoattc int;
alter table entcandlist add column if not exists fnoattd int;
alter table entcandlist add column if not exists fnoatte int;
alter table entcandlist add column if not exists fnoattf int;
