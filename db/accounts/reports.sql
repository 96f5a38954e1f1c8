-- The account the stored reports' statements run with (the report screens, the SQL editor and the
-- designer open their queries on it): SELECT on the report schemas' tables and views, one by one,
-- without the columns that hold secrets (passwords and their digests, sealed tokens, the keys that
-- seal rows, the values of the parameters, which secret ones hold in clear: the reports read them
-- through qbx.ParametroRelatorio), and EXECUTE on the functions the reports call. Nothing else: no
-- write, no lock, no file, no other schema, no global privilege.
--
-- The caller creates the account with its password and names it in @conta_relatorio, as
-- "'user'@'host'". Every run revokes and grants again, so a table added since is granted and a
-- grant widened by hand is narrowed; run it after every schema change.
DELIMITER //
BEGIN NOT ATOMIC
    DECLARE colunas TEXT;
    IF @conta_relatorio IS NULL
       OR NOT EXISTS (SELECT 1 FROM mysql.user WHERE CONCAT('''', User, '''@''', Host, '''') = @conta_relatorio) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the reports account named in @conta_relatorio does not exist';
    END IF;
    EXECUTE IMMEDIATE CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', @conta_relatorio);
    FOR t IN (
        SELECT T.TABLE_SCHEMA AS Esquema, T.TABLE_NAME AS Tabela,
               SUM(C.COLUMN_NAME REGEXP '^(senha|md5$|token$|chavesistema$)|hash$'
                   OR (T.TABLE_SCHEMA = 'qbx' AND T.TABLE_NAME = 'Parametro' AND C.COLUMN_NAME = 'Valor')) AS Secretas
          FROM information_schema.TABLES T
          JOIN information_schema.COLUMNS C ON C.TABLE_SCHEMA = T.TABLE_SCHEMA AND C.TABLE_NAME = T.TABLE_NAME
         WHERE T.TABLE_SCHEMA IN ('qbx', 'Historico', 'RoDaz', 'KyPassagem', 'Embarcado', 'BPe', 'IntegracaoTotvs',
                                  'KyCred')
         GROUP BY T.TABLE_SCHEMA, T.TABLE_NAME)
    DO
        IF t.Secretas = 0 THEN
            EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON `', t.Esquema, '`.`', t.Tabela, '` TO ', @conta_relatorio);
        ELSE
            SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION) INTO colunas
              FROM information_schema.COLUMNS
             WHERE TABLE_SCHEMA = t.Esquema AND TABLE_NAME = t.Tabela
               AND NOT (COLUMN_NAME REGEXP '^(senha|md5$|token$|chavesistema$)|hash$'
                        OR (TABLE_SCHEMA = 'qbx' AND TABLE_NAME = 'Parametro' AND COLUMN_NAME = 'Valor'));
            IF colunas IS NOT NULL THEN
                EXECUTE IMMEDIATE CONCAT('GRANT SELECT (', colunas, ') ON `', t.Esquema, '`.`', t.Tabela, '` TO ',
                                         @conta_relatorio);
            END IF;
        END IF;
    END FOR;
    FOR f IN (SELECT ROUTINE_SCHEMA AS Esquema, ROUTINE_NAME AS Nome
                FROM information_schema.ROUTINES
               WHERE ROUTINE_TYPE = 'FUNCTION' AND ROUTINE_SCHEMA IN ('qbx', 'Historico', 'RoDaz', 'KyPassagem',
                                                                       'Embarcado', 'BPe', 'IntegracaoTotvs', 'KyCred'))
    DO
        EXECUTE IMMEDIATE CONCAT('GRANT EXECUTE ON FUNCTION `', f.Esquema, '`.`', f.Nome, '` TO ', @conta_relatorio);
    END FOR;
END//
DELIMITER ;
FLUSH PRIVILEGES;
