-- Examination-time transfers: cluster examination centres, the valuation
-- statistics and the scholarship-portal marks rows of the common portal
-- database.

-- Cluster examination centres, one row per centre and degree group; a centre's
-- room for an exam letter is fcapacity - fallotted<letter>.
create table if not exists clust_cntr (
  fcntrcode varchar(10) not null,
  fregion varchar(20),
  fdeggrp varchar(10) not null,
  fcapacity int,
  fallotted int,
  fallotteda int,
  fallottedb int,
  fallottedc int,
  fallottedd int,
  fallottede int,
  fallottedf int,
  key clust_cntr_group (fdeggrp, fregion, fcntrcode)
) engine=InnoDB default charset=utf8mb4;

-- Candidates to place, one row per candidate and exam letter, with the centre
-- given to the row.
create table if not exists tmpcandclust (
  fdegree varchar(15),
  fexamno varchar(1),
  fregno varchar(20),
  fcollcode varchar(10),
  frecptdate varchar(10),
  fcntrcode varchar(10),
  key tmpcandclust_regno (fdegree, fregno),
  key tmpcandclust_college (fcollcode, fexamno)
) engine=InnoDB default charset=utf8mb4;

-- Candidates per centre of one region, recounted after each region.
create table if not exists tmpclustcnt (
  fcntrcode varchar(10),
  fcnt int
) engine=InnoDB default charset=utf8mb4;

-- Valuation details per question paper, packet and valuation number; the load
-- of the valuation statistics skips rows whose key is already here.
create table if not exists mastabu (
  fqpcode varchar(20) not null,
  fpacket varchar(20) not null,
  fvalno varchar(10) not null,
  fvalcode varchar(20),
  fvcount int,
  favgmarksv decimal(10,2),
  frevcode varchar(20),
  frcount int,
  favgmarksr decimal(10,2),
  fmpcount int,
  flogname varchar(30),
  fdate date,
  ftime varchar(8),
  fchksum varchar(50),
  fmpchk varchar(5),
  fdeleted varchar(1),
  unique key mastabu_key (fqpcode, fpacket, fvalno)
) engine=InnoDB default charset=utf8mb4;

-- Scholarship-portal tables of the common portal database, shared by every
-- institution of the server (the database may not be made yet when an
-- institution database is created first).
create database if not exists tarnova3_comexam;
create table if not exists tarnova3_comexam.ssp_univ_marks (
  funivcode varchar(10) not null,
  fdegree varchar(15),
  fcollcode varchar(10),
  University_Registration_Number varchar(20) not null,
  Student_Name varchar(100),
  UG_PG varchar(4),
  Previous_Course_Passed_Year varchar(10),
  Previous_Year_Course_Year varchar(2) not null default '',
  Previous_Year_Max_Marks decimal(10,2),
  Previous_Year_Obtained_Marks decimal(10,2),
  Previous_Year_Percentage_Obtained decimal(10,2),
  PASS_or_FAIL varchar(1),
  Promoted varchar(1),
  fdeleted varchar(1),
  finserted varchar(1),
  University_Name varchar(200),
  University_SSP_Code varchar(50),
  Previous_Year_SSP_University_Code varchar(50),
  Previous_Year_SSP_University_Name varchar(200),
  Previous_Year_SSP_Discipline_Code varchar(20),
  Previous_Year_SSP_Course_Code varchar(20),
  Previous_Year_SSP_Course_Name varchar(200),
  Previous_Year_SSP_Discipline_Name varchar(200),
  Previous_Year_SSP_College_Code varchar(20),
  Previous_Year_SSP_College_Name varchar(200),
  ssp_course_code varchar(20),
  course_name varchar(200),
  college_ssp_code varchar(20),
  college_name varchar(200),
  unique key ssp_univ_marks_key (funivcode, University_Registration_Number, Previous_Year_Course_Year)
) engine=InnoDB default charset=utf8mb4;

create table if not exists tarnova3_comexam.ssp_course_master (
  fdegree_ssp varchar(20) not null,
  fdegreename varchar(200),
  unique key ssp_course_master_key (fdegree_ssp)
) engine=InnoDB default charset=utf8mb4;

create table if not exists tarnova3_comexam.ssp_course_comb (
  fdegree_ssp varchar(20) not null,
  fcombcode varchar(20) not null,
  fcombname varchar(200),
  unique key ssp_course_comb_key (fdegree_ssp, fcombcode)
) engine=InnoDB default charset=utf8mb4;

create table if not exists tarnova3_comexam.ssp_college (
  funvsspcode varchar(50) not null,
  fcollsspcode varchar(20) not null,
  fcollname varchar(200),
  unique key ssp_college_key (funvsspcode, fcollsspcode)
) engine=InnoDB default charset=utf8mb4;

-- Columns of the credit-based rows (year and both semesters apart, CGPA and
-- SGPA with their conversion factor).
alter table tarnova3_comexam.ssp_univ_marks
  add column if not exists Course_Acadamic_Year varchar(10),
  add column if not exists Is_Semester_Annual varchar(1),
  add column if not exists Is_CGPA_Marks varchar(1),
  add column if not exists Annual_Total_CGPA_Obtained decimal(10,2),
  add column if not exists Annual_CGPA_Percentage_Conversion_Factor decimal(10,2),
  add column if not exists Sem_1_Maximum_Marks decimal(10,2),
  add column if not exists Sem_1_Total_Marks_Obtained decimal(10,2),
  add column if not exists Sem_1_CGPA_Obtained decimal(10,2),
  add column if not exists Sem_1_CGPA_Percentage_Conversion_Factor decimal(10,2),
  add column if not exists Sem_1_Percentage decimal(10,2),
  add column if not exists Sem_2_Maximum_Marks decimal(10,2),
  add column if not exists Sem_2_Total_Marks_Obtained decimal(10,2),
  add column if not exists Sem_2_CGPA_Obtained decimal(10,2),
  add column if not exists Sem_2_CGPA_Percentage_Conversion_Factor decimal(10,2),
  add column if not exists Sem_2_Percentage decimal(10,2),
  add column if not exists Pass_in_all_Subjects varchar(1),
  add column if not exists frowend varchar(1);
