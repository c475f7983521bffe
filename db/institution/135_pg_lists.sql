-- Post-graduate lists: the option-wise candidate table (entcandlist_coll) and
-- the open-round columns of the applicants' interest rows (entstudint,
-- 020_institution_tables.sql). The course master, the applicant master, the
-- options, the allotments and the merit list (entcandlist) are made with the
-- allotments (130_pg_allotment.sql); only what the lists add is added here.

-- The merit list (made in 130_pg_allotment.sql): the attempts count the
-- option-wise lists print.
alter table entcandlist add column if not exists fnoatt decimal(12,0);

-- One row per course, applicant and opted college: the applicant's merit-list
-- row, the two halves of the final score and the final percentage, and the
-- college's code, name and display order. It takes the merit list's columns
-- as they stand, so that a rebuild copies every one of them; fmobileno is the
-- applicant's mobile number, by which the open-round list finds the
-- applicant's interest row.
create table if not exists entcandlist_coll engine=InnoDB default charset=utf8mb4
  select a.*,
    cast(null as decimal(12,2)) as feffper50,
    cast(null as decimal(12,2)) as fentmarks50,
    cast(null as decimal(12,2)) as ffinalper,
    cast(null as char(10) charset utf8mb4) as fcollcode,
    cast(null as char(200) charset utf8mb4) as fcollname,
    cast(null as signed) as forder,
    cast(null as char(15) charset utf8mb4) as fmobileno
  from entcandlist a where 1 = 0;
create index if not exists entcandlist_coll_course on entcandlist_coll (fdegree, fcollcode);

-- The open-round seat columns printed beside each interested applicant.
alter table entstudint add column if not exists fvacant varchar(20);
alter table entstudint add column if not exists fenhanced varchar(20);
alter table entstudint add column if not exists fmanagment varchar(20);

-- The applicants' details of every admission round, as the admission portal
-- keeps them; the statement of students admitted joins it to the paid seat
-- allotments by application number. An applicant may have a row per round.
create table if not exists entstudadm_all_rounds (
  fappno varchar(20) not null,
  fname varchar(100),
  fgender varchar(10),
  fcategory_ver varchar(10),
  faadharno varchar(12),
  fmobileno varchar(15),
  key entstudadm_all_rounds_app (fappno)
) engine=InnoDB default charset=utf8mb4;
