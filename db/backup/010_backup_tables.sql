-- The backup database of an institution (<name>_bkp): tables of the same names,
-- columns, column order and keys as the institution tables that Close Data
-- copies with "select *", and the activity log that its rows go to. Applied
-- with the backup database as the default one, after the institution
-- database is complete; each table is made like its institution table, so the
-- two stay alike however the institution tables were composed.
set @inst = left(database(), length(database()) - 4);
set @st = concat('create table if not exists `userlog` like `', @inst, '`.`userlog`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `marks` like `', @inst, '`.`marks`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `marks_pr` like `', @inst, '`.`marks_pr`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `studadm` like `', @inst, '`.`studadm`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `options` like `', @inst, '`.`options`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `candsum` like `', @inst, '`.`candsum`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `appcandsum` like `', @inst, '`.`appcandsum`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `canddet` like `', @inst, '`.`canddet`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `appcanddet` like `', @inst, '`.`appcanddet`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `studfee` like `', @inst, '`.`studfee`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `appstudfee` like `', @inst, '`.`appstudfee`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `res_stud` like `', @inst, '`.`res_stud`');
prepare st from @st;
execute st;
deallocate prepare st;
set @st = concat('create table if not exists `absent` like `', @inst, '`.`absent`');
prepare st from @st;
execute st;
deallocate prepare st;
