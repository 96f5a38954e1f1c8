-- The demo's places as the searches and look-ups reach them: a state's country through a region
-- of that country, so that the demo's sections are found by their codes.
INSERT INTO qbx.Regiao (Nome)
SELECT 'Sul' WHERE NOT EXISTS (SELECT 1 FROM qbx.Regiao WHERE Nome = 'Sul');
INSERT INTO qbx.PaisRegiao (Pais_Id, Regiao_Id)
SELECT p.Id, r.Id FROM qbx.Pais p, qbx.Regiao r
WHERE p.Sigla = 'BR' AND r.Nome = 'Sul'
  AND NOT EXISTS (SELECT 1 FROM qbx.PaisRegiao x WHERE x.Pais_Id = p.Id AND x.Regiao_Id = r.Id);
UPDATE qbx.UF
SET PaisRegiao_Id = (SELECT pr.Id FROM qbx.PaisRegiao pr
                     JOIN qbx.Pais p ON p.Id = pr.Pais_Id
                     JOIN qbx.Regiao r ON r.Id = pr.Regiao_Id
                     WHERE p.Sigla = 'BR' AND r.Nome = 'Sul'),
    Regiao_Id = (SELECT Id FROM qbx.Regiao WHERE Nome = 'Sul')
WHERE Sigla = 'PR' AND PaisRegiao_Id IS NULL;
