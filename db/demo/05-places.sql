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

-- A piece of the country around the operator's routes: four states of three regions, with their
-- ICMS, time zones and store codes, and a few of their localities, districts and streets as the
-- postal base gives them (each carries the base's number, so a load of db/demo/dne updates them
-- in place and adds the localities and streets the demo lacks).
INSERT INTO qbx.Regiao (Nome)
SELECT v.Nome FROM (SELECT 'NORTE' AS Nome UNION ALL SELECT 'NORDESTE' UNION ALL SELECT 'CENTRO-OESTE'
                    UNION ALL SELECT 'SUDESTE') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Regiao r WHERE r.Nome = v.Nome);
INSERT INTO qbx.PaisRegiao (Pais_Id, Regiao_Id)
SELECT p.Id, r.Id FROM qbx.Pais p, qbx.Regiao r
WHERE p.Sigla = 'BR' AND r.Nome IN ('NORTE', 'NORDESTE', 'CENTRO-OESTE', 'SUDESTE')
  AND NOT EXISTS (SELECT 1 FROM qbx.PaisRegiao x WHERE x.Pais_Id = p.Id AND x.Regiao_Id = r.Id);

INSERT INTO qbx.UF (Sigla, Nome, Pais_Id, Regiao_Id, PaisRegiao_Id, CodigoIBGE, ICMSSaida, Timezone,
                    LojaTEF_MultiEmpresa, AliquotaReducaoBaseCalculo, InformacaoAdicionalReducaoBaseCalculo)
SELECT v.Sigla, v.Nome, p.Id, r.Id, pr.Id, v.IBGE, v.ICMS, v.Fuso, v.Multi, v.Reducao, v.Info
FROM (SELECT 'SC' AS Sigla, 'SANTA CATARINA' AS Nome, 'SUL' AS Regiao, '42' AS IBGE, 17.0000 AS ICMS,
             -180 AS Fuso, 1 AS Multi, 0.0000 AS Reducao, NULL AS Info
      UNION ALL SELECT 'SP', 'SÃO PAULO', 'SUDESTE', '35', 18.0000, -180, 0, 20.0000,
             'BASE DE CÁLCULO DO ICMS REDUZIDA EM 20% NO TRANSPORTE INTERMUNICIPAL DE PASSAGEIROS.'
      UNION ALL SELECT 'MS', 'MATO GROSSO DO SUL', 'CENTRO-OESTE', '50', 17.0000, -240, 0, 0.0000, NULL) AS v
JOIN qbx.Pais p ON p.Sigla = 'BR'
JOIN qbx.Regiao r ON r.Nome = v.Regiao
JOIN qbx.PaisRegiao pr ON pr.Pais_Id = p.Id AND pr.Regiao_Id = r.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.UF u WHERE u.Sigla = v.Sigla);
UPDATE qbx.UF
SET ICMSSaida = 19.5000, Timezone = -180, LojaTEF_MultiEmpresa = 1, AliquotaReducaoBaseCalculo = 33.3300,
    InformacaoAdicionalReducaoBaseCalculo = 'BASE DE CÁLCULO DO ICMS REDUZIDA EM 33,33% NOS TRECHOS INTERMUNICIPAIS.'
WHERE Sigla = 'PR' AND ICMSSaida IS NULL;

-- Interstate rates from the South and Southeast: 12% among them, 7% towards the Centre-West.
INSERT INTO qbx.UFEquivalenciaICMS (UF_Id, UF_Id_Destino, ICMS)
SELECT o.Id, d.Id, v.ICMS
FROM (SELECT 'PR' AS Origem, 'SC' AS Destino, 12.0000 AS ICMS
      UNION ALL SELECT 'PR', 'SP', 12.0000 UNION ALL SELECT 'PR', 'MS', 7.0000
      UNION ALL SELECT 'SC', 'PR', 12.0000 UNION ALL SELECT 'SC', 'MS', 7.0000
      UNION ALL SELECT 'SP', 'PR', 12.0000) AS v
JOIN qbx.UF o ON o.Sigla = v.Origem
JOIN qbx.UF d ON d.Sigla = v.Destino
WHERE NOT EXISTS (SELECT 1 FROM qbx.UFEquivalenciaICMS x WHERE x.UF_Id = o.Id AND x.UF_Id_Destino = d.Id);

INSERT INTO qbx.UFTEF (UF_Id, Empresa_Id, CodigoLojaTEF, CodigoLojaPIX)
SELECT u.Id, e.Pessoa_Id, v.TEF, v.PIX
FROM (SELECT 'PR' AS Sigla, '00010001' AS TEF, 'PIXPR0001' AS PIX
      UNION ALL SELECT 'SC', '00010002', 'PIXSC0001') AS v
JOIN qbx.UF u ON u.Sigla = v.Sigla
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.UFTEF x WHERE x.UF_Id = u.Id AND x.Empresa_Id = e.Pessoa_Id);

INSERT INTO qbx.UFCEP (UF_Id, CEPInicial, CEPFinal)
SELECT u.Id, v.Inicial, v.Final
FROM (SELECT 'PR' AS Sigla, 80000000 AS Inicial, 87999999 AS Final
      UNION ALL SELECT 'SC', 88000000, 89999999
      UNION ALL SELECT 'SP', 1000000, 19999999
      UNION ALL SELECT 'MS', 79000000, 79999999) AS v
JOIN qbx.UF u ON u.Sigla = v.Sigla
WHERE NOT EXISTS (SELECT 1 FROM qbx.UFCEP x WHERE x.UF_Id = u.Id AND x.CEPInicial = v.Inicial);

-- Localities. The head office's city is coded at street level in the base; Guaragi is a district
-- of Ponta Grossa; Campo Grande keeps its clock an hour behind Brasília.
UPDATE qbx.Localidade
SET CodigoDNE = 6117, TipoCep = 1
WHERE CodigoIBGE = '4106902' AND CodigoDNE IS NULL
  AND 6117 NOT IN (SELECT x.CodigoDNE FROM (SELECT CodigoDNE FROM qbx.Localidade WHERE CodigoDNE IS NOT NULL) AS x);
INSERT INTO qbx.Localidade (Nome, TipoLocalidade, FusoHorario, TipoCep, UF_Id, CodigoIBGE, CodigoDNE)
SELECT v.Nome, v.Tipo, v.Fuso, v.TipoCep, u.Id, v.IBGE, v.DNE
FROM (SELECT 'PONTA GROSSA' AS Nome, 'Município' AS Tipo, 0 AS Fuso, 1 AS TipoCep, 'PR' AS UF,
             '4119905' AS IBGE, 6445 AS DNE
      UNION ALL SELECT 'GUARAGI', 'Distrito', 0, 0, 'PR', NULL, 6446
      UNION ALL SELECT 'MORRETES', 'Município', 0, 0, 'PR', '4116208', 6308
      UNION ALL SELECT 'FLORIANÓPOLIS', 'Município', 0, 1, 'SC', '4205407', 8452
      UNION ALL SELECT 'JOINVILLE', 'Município', 0, 1, 'SC', '4209102', 8570
      UNION ALL SELECT 'SÃO PAULO', 'Município', 0, 1, 'SP', '3550308', 9668
      UNION ALL SELECT 'CAMPO GRANDE', 'Município', -60, 1, 'MS', '5002704', 4141) AS v
JOIN qbx.UF u ON u.Sigla = v.UF
WHERE NOT EXISTS (SELECT 1 FROM qbx.Localidade l WHERE l.CodigoDNE = v.DNE)
ORDER BY v.DNE;
-- The town agency of Ponta Grossa (03-usuarios-parametros) was made before its city.
UPDATE qbx.Seccionamento
SET Localidade_Id = (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoDNE = 6445)
WHERE Codigo = '0004' AND Localidade_Id IS NULL;
UPDATE qbx.Localidade AS l
  JOIN qbx.Localidade AS s ON s.CodigoDNE = 6445
SET l.Localidade_Id_Subordinacao = s.Id
WHERE l.CodigoDNE = 6446 AND l.Localidade_Id_Subordinacao IS NULL;
UPDATE qbx.Localidade
SET Contato = 'PREFEITURA: (41) 3462-1122', Obs = 'PORTA DE ENTRADA DA SERRA DO MAR PELA ESTRADA DA GRACIOSA.'
WHERE CodigoDNE = 6308 AND Contato IS NULL AND Obs IS NULL;

INSERT INTO qbx.LocalidadeCEP (Localidade_Id, CEP)
SELECT l.Id, v.CEP
FROM (SELECT 6446 AS DNE, 84139000 AS CEP UNION ALL SELECT 6308, 83350000) AS v
JOIN qbx.Localidade l ON l.CodigoDNE = v.DNE
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeCEP x WHERE x.Localidade_Id = l.Id);

INSERT INTO qbx.LocalidadeFaixaCEP (Localidade_Id, CEPInicial, CEPFinal)
SELECT l.Id, v.Inicial, v.Final
FROM (SELECT 6117 AS DNE, 80000000 AS Inicial, 82999999 AS Final
      UNION ALL SELECT 6445, 84000000, 84099999
      UNION ALL SELECT 6446, 84139000, 84139999
      UNION ALL SELECT 6308, 83350000, 83354999
      UNION ALL SELECT 8452, 88000000, 88099999
      UNION ALL SELECT 8570, 89200000, 89239999
      UNION ALL SELECT 9668, 1000000, 5999999
      UNION ALL SELECT 9668, 8000000, 8499999
      UNION ALL SELECT 4141, 79000000, 79124999) AS v
JOIN qbx.Localidade l ON l.CodigoDNE = v.DNE
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeFaixaCEP x WHERE x.Localidade_Id = l.Id AND x.CEPInicial = v.Inicial);

INSERT INTO qbx.LocalidadeNome (Localidade_Id, Ordem, Nome)
SELECT l.Id, v.Ordem, v.Nome
FROM (SELECT 6117 AS DNE, 1 AS Ordem, 'CURITYBA' AS Nome UNION ALL SELECT 8452, 1, 'DESTERRO') AS v
JOIN qbx.Localidade l ON l.CodigoDNE = v.DNE
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeNome x WHERE x.Localidade_Id = l.Id AND x.Nome = v.Nome);

-- Districts: one shared name list, one link per district of a locality.
INSERT INTO qbx.Bairro (Nome, NomeAbreviado)
SELECT v.Nome, v.Abrev
FROM (SELECT 'CENTRO' AS Nome, 'CENTRO' AS Abrev UNION ALL SELECT 'BATEL', 'BATEL'
      UNION ALL SELECT 'JARDIM BOTÂNICO', 'JD BOTÂNICO' UNION ALL SELECT 'CIDADE INDUSTRIAL', 'CIC'
      UNION ALL SELECT 'REBOUÇAS', 'REBOUÇAS' UNION ALL SELECT 'SANTANA', 'SANTANA'
      UNION ALL SELECT 'SÉ', 'SÉ' UNION ALL SELECT 'CIC', NULL UNION ALL SELECT 'ALTO DE SANTANA', NULL) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Bairro b WHERE b.Nome = v.Nome);

INSERT INTO qbx.LocalidadeBairro (Localidade_Id, Bairro_Id, CodigoDNE)
SELECT l.Id, b.Id, v.DNE
FROM (SELECT 10001 AS DNE, 6117 AS Localidade, 'CENTRO' AS Nome
      UNION ALL SELECT 10002, 6117, 'BATEL'
      UNION ALL SELECT 10003, 6117, 'JARDIM BOTÂNICO'
      UNION ALL SELECT 10004, 6117, 'CIDADE INDUSTRIAL'
      UNION ALL SELECT 10005, 6117, 'REBOUÇAS'
      UNION ALL SELECT 10010, 6445, 'CENTRO'
      UNION ALL SELECT 10020, 8452, 'CENTRO'
      UNION ALL SELECT 10021, 8570, 'CENTRO'
      UNION ALL SELECT 10030, 9668, 'SANTANA'
      UNION ALL SELECT 10031, 9668, 'SÉ'
      UNION ALL SELECT 10040, 4141, 'CENTRO') AS v
JOIN qbx.Localidade l ON l.CodigoDNE = v.Localidade
JOIN qbx.Bairro b ON b.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeBairro x WHERE x.CodigoDNE = v.DNE)
ORDER BY v.DNE;

INSERT INTO qbx.LocalidadeBairroNome (LocalidadeBairro_Id, Bairro_Id, Ordem)
SELECT lb.Id, b.Id, v.Ordem
FROM (SELECT 10004 AS DNE, 1 AS Ordem, 'CIC' AS Nome UNION ALL SELECT 10030, 1, 'ALTO DE SANTANA') AS v
JOIN qbx.LocalidadeBairro lb ON lb.CodigoDNE = v.DNE
JOIN qbx.Bairro b ON b.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeBairroNome x WHERE x.LocalidadeBairro_Id = lb.Id AND x.Ordem = v.Ordem);

INSERT INTO qbx.LocalidadeBairroCEP (LocalidadeBairro_Id, CEPInicial, CEPFinal)
SELECT lb.Id, v.Inicial, v.Final
FROM (SELECT 10001 AS DNE, 80010000 AS Inicial, 80060999 AS Final
      UNION ALL SELECT 10002, 80420000, 80440999
      UNION ALL SELECT 10003, 80210000, 80214999
      UNION ALL SELECT 10004, 81250000, 81490999
      UNION ALL SELECT 10005, 80215000, 80230999
      UNION ALL SELECT 10010, 84010000, 84035999
      UNION ALL SELECT 10020, 88010000, 88020999
      UNION ALL SELECT 10021, 89201000, 89204999
      UNION ALL SELECT 10030, 2012000, 2099999
      UNION ALL SELECT 10031, 1001000, 1049999
      UNION ALL SELECT 10040, 79002000, 79010999) AS v
JOIN qbx.LocalidadeBairro lb ON lb.CodigoDNE = v.DNE
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeBairroCEP x
                  WHERE x.LocalidadeBairro_Id = lb.Id AND x.CEPInicial = v.Inicial);

-- Streets: shared names and types, one link per street of a locality with its postcode and
-- districts, the other names they are known by and their house-number stretches.
INSERT INTO qbx.TipoLogradouro (Descricao)
SELECT v.Descricao FROM (SELECT 'RUA' AS Descricao UNION ALL SELECT 'AVENIDA' UNION ALL SELECT 'PRAÇA'
                         UNION ALL SELECT 'TRAVESSA' UNION ALL SELECT 'RODOVIA') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoLogradouro t WHERE t.Descricao = v.Descricao);

INSERT INTO qbx.Logradouro (Nome)
SELECT v.Nome FROM (SELECT 'XV DE NOVEMBRO' AS Nome UNION ALL SELECT 'SETE DE SETEMBRO'
                    UNION ALL SELECT 'PRESIDENTE AFFONSO CAMARGO' UNION ALL SELECT 'CÂNDIDO DE ABREU'
                    UNION ALL SELECT 'BALDUÍNO TAQUES' UNION ALL SELECT 'FELIPE SCHMIDT'
                    UNION ALL SELECT 'DO PRÍNCIPE' UNION ALL SELECT 'CRUZEIRO DO SUL' UNION ALL SELECT 'DA SÉ'
                    UNION ALL SELECT 'AFONSO PENA' UNION ALL SELECT 'DAS FLORES'
                    UNION ALL SELECT 'AFFONSO CAMARGO') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Logradouro g WHERE g.Nome = v.Nome);

INSERT INTO qbx.LocalidadeLogradouro (Localidade_Id, Logradouro_Id, TipoLogradouro_Id, Complemento, CEP,
                                      LocalidadeBairro_Id_Inicial, LocalidadeBairro_Id_Final,
                                      UsarTipoLogradouro, CodigoDNE)
SELECT l.Id, g.Id, t.Id, v.Complemento, v.CEP, bi.Id, bf.Id, 1, v.DNE
FROM (SELECT 200001 AS DNE, 6117 AS Localidade, 'XV DE NOVEMBRO' AS Nome, 'RUA' AS Tipo,
             NULL AS Complemento, 80020310 AS CEP, 10001 AS Inicial, NULL AS Final
      UNION ALL SELECT 200002, 6117, 'SETE DE SETEMBRO', 'AVENIDA', NULL, 80230000, 10001, 10002
      UNION ALL SELECT 200003, 6117, 'PRESIDENTE AFFONSO CAMARGO', 'AVENIDA', NULL, 80060090, 10003, 10005
      UNION ALL SELECT 200004, 6117, 'CÂNDIDO DE ABREU', 'AVENIDA', NULL, 80530000, 10001, NULL
      UNION ALL SELECT 200010, 6445, 'BALDUÍNO TAQUES', 'RUA', NULL, 84010050, 10010, NULL
      UNION ALL SELECT 200020, 8452, 'FELIPE SCHMIDT', 'RUA', '- ATÉ 500', 88010000, 10020, NULL
      UNION ALL SELECT 200021, 8570, 'DO PRÍNCIPE', 'RUA', NULL, 89201000, 10021, NULL
      UNION ALL SELECT 200030, 9668, 'CRUZEIRO DO SUL', 'AVENIDA', NULL, 2031000, 10030, NULL
      UNION ALL SELECT 200031, 9668, 'DA SÉ', 'PRAÇA', NULL, 1001000, 10031, NULL
      UNION ALL SELECT 200040, 4141, 'AFONSO PENA', 'AVENIDA', NULL, 79002070, 10040, NULL) AS v
JOIN qbx.Localidade l ON l.CodigoDNE = v.Localidade
JOIN qbx.Logradouro g ON g.Nome = v.Nome
JOIN qbx.TipoLogradouro t ON t.Descricao = v.Tipo
JOIN qbx.LocalidadeBairro bi ON bi.CodigoDNE = v.Inicial
LEFT JOIN qbx.LocalidadeBairro bf ON bf.CodigoDNE = v.Final
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeLogradouro x WHERE x.CodigoDNE = v.DNE)
ORDER BY v.DNE;

INSERT INTO qbx.LocalidadeLogradouroNome (LocalidadeLogradouro_Id, Logradouro_Id, TipoLogradouro_Id, Ordem)
SELECT ll.Id, g.Id, t.Id, v.Ordem
FROM (SELECT 200001 AS DNE, 1 AS Ordem, 'RUA' AS Tipo, 'DAS FLORES' AS Nome
      UNION ALL SELECT 200003, 1, 'AVENIDA', 'AFFONSO CAMARGO') AS v
JOIN qbx.LocalidadeLogradouro ll ON ll.CodigoDNE = v.DNE
JOIN qbx.Logradouro g ON g.Nome = v.Nome
JOIN qbx.TipoLogradouro t ON t.Descricao = v.Tipo
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeLogradouroNome x
                  WHERE x.LocalidadeLogradouro_Id = ll.Id AND x.Ordem = v.Ordem);

INSERT INTO qbx.LocalidadeLogradouroSeccao (LocalidadeLogradouro_Id, NumeroInicial, NumeroFinal, Lado)
SELECT ll.Id, v.Inicial, v.Final, v.Lado
FROM (SELECT 200001 AS DNE, 1 AS Inicial, 999 AS Final, 'Ímpar' AS Lado
      UNION ALL SELECT 200001, 2, 998, 'Par'
      UNION ALL SELECT 200002, 1, 6000, 'Ambos'
      UNION ALL SELECT 200003, 1, 2000, 'Ambos'
      UNION ALL SELECT 200020, 1, 499, 'Esquerdo'
      UNION ALL SELECT 200020, 2, 500, 'Direito') AS v
JOIN qbx.LocalidadeLogradouro ll ON ll.CodigoDNE = v.DNE
WHERE NOT EXISTS (SELECT 1 FROM qbx.LocalidadeLogradouroSeccao x
                  WHERE x.LocalidadeLogradouro_Id = ll.Id AND x.NumeroInicial = v.Inicial AND x.Lado = v.Lado);

-- The postal registries: a community post box in Guaragi, the city hall of Curitiba as a large
-- user and the central post office of Curitiba with its post boxes.
INSERT INTO qbx.CaixaPostalComunitaria (Localidade_Id, Nome, Endereco, CEP, CodigoDNE)
SELECT l.Id, 'CPC GUARAGI', 'RUA PRINCIPAL, S/N', 84139970, 30001
FROM qbx.Localidade l
WHERE l.CodigoDNE = 6446
  AND NOT EXISTS (SELECT 1 FROM qbx.CaixaPostalComunitaria x WHERE x.CodigoDNE = 30001);
INSERT INTO qbx.CaixaPostalComunitariaFaixa (CaixaPostalComunitaria_Id, NumeroInicial, NumeroFinal)
SELECT c.Id, 1, 150 FROM qbx.CaixaPostalComunitaria c
WHERE c.CodigoDNE = 30001
  AND NOT EXISTS (SELECT 1 FROM qbx.CaixaPostalComunitariaFaixa x
                  WHERE x.CaixaPostalComunitaria_Id = c.Id AND x.NumeroInicial = 1);

INSERT INTO qbx.GrandeUsuarioCEP (Localidade_Id, LocalidadeBairro_Id_Inicial, LocalidadeLogradouro_Id, Nome,
                                  Endereco, CEP, CodigoDNE)
SELECT l.Id, lb.Id, ll.Id, 'PREFEITURA MUNICIPAL DE CURITIBA', 'AVENIDA CÂNDIDO DE ABREU, 817', 80530908, 40001
FROM qbx.Localidade l
JOIN qbx.LocalidadeBairro lb ON lb.CodigoDNE = 10001
JOIN qbx.LocalidadeLogradouro ll ON ll.CodigoDNE = 200004
WHERE l.CodigoDNE = 6117
  AND NOT EXISTS (SELECT 1 FROM qbx.GrandeUsuarioCEP x WHERE x.CodigoDNE = 40001);

INSERT INTO qbx.UnidadeOperacionalCEP (Localidade_Id, LocalidadeBairro_Id_Inicial, LocalidadeLogradouro_Id, Nome,
                                       Endereco, CEP, CaixaPostal, CodigoDNE)
SELECT l.Id, lb.Id, ll.Id, 'AC CENTRO CURITIBA', 'RUA XV DE NOVEMBRO, 700', 80020970, 1, 50001
FROM qbx.Localidade l
JOIN qbx.LocalidadeBairro lb ON lb.CodigoDNE = 10001
JOIN qbx.LocalidadeLogradouro ll ON ll.CodigoDNE = 200001
WHERE l.CodigoDNE = 6117
  AND NOT EXISTS (SELECT 1 FROM qbx.UnidadeOperacionalCEP x WHERE x.CodigoDNE = 50001);
INSERT INTO qbx.CaixaPostalFaixa (UnidadeOperacionalCEP_Id, NumeroInicial, NumeroFinal)
SELECT u.Id, 1, 3000 FROM qbx.UnidadeOperacionalCEP u
WHERE u.CodigoDNE = 50001
  AND NOT EXISTS (SELECT 1 FROM qbx.CaixaPostalFaixa x WHERE x.UnidadeOperacionalCEP_Id = u.Id AND x.NumeroInicial = 1);

-- The countries, states and localities screens, the customer classes, the anti-fraud list and the
-- persons (with their company, employee and partner pages) of the catalogue menu for the demo
-- profile and the administrator's. The negative listing has no menu item: it is offered from the pop-up menu of "Pessoas".
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuCadastro' AS ObjName UNION ALL SELECT 'mnicdPais' UNION ALL SELECT 'mniUF'
            UNION ALL SELECT 'mniLocalidade' UNION ALL SELECT 'mnicrClassificao' UNION ALL SELECT 'mniCadAntifraude'
            UNION ALL SELECT 'mniCadPessoa' UNION ALL SELECT 'actCadEmpresa' UNION ALL SELECT 'actCadFuncionario'
            UNION ALL SELECT 'actCadastroParceiro') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The operating company as the old address registry kept it: its commercial and billing
-- addresses in Curitiba, which the old-address viewer shows.
INSERT INTO qbx.Cidade (Nome, UF_Id)
SELECT 'CURITIBA', u.Id FROM qbx.UF u
WHERE u.Sigla = 'PR' AND NOT EXISTS (SELECT 1 FROM qbx.Cidade c WHERE c.Nome = 'CURITIBA');
INSERT INTO qbx.Endereco (Pessoa_ID, Tipo, Cidade_Id, Bairro_Id, Logradouro_Id, Numero, Complemento, CEP)
SELECT p.Id, v.Tipo, c.Id, b.Id, l.Id, v.Numero, v.Complemento, v.CEP
FROM (SELECT 'Comercial' AS Tipo, 'CENTRO' AS Bairro, 'XV DE NOVEMBRO' AS Logradouro, '700' AS Numero,
             'SALA 12' AS Complemento, '80020-000' AS CEP
      UNION ALL SELECT 'Cobranca', 'BATEL', 'SETE DE SETEMBRO', '4500', NULL, '80240-000') AS v
JOIN qbx.Pessoa p ON p.Id = (SELECT MIN(Id) FROM qbx.Pessoa WHERE Nome = 'Viação ZoriDiruvi Ltda.')
JOIN qbx.Cidade c ON c.Id = (SELECT MIN(Id) FROM qbx.Cidade WHERE Nome = 'CURITIBA')
JOIN qbx.Bairro b ON b.Nome = v.Bairro
JOIN qbx.Logradouro l ON l.Nome = v.Logradouro
WHERE NOT EXISTS (SELECT 1 FROM qbx.Endereco e WHERE e.Pessoa_ID = p.Id AND e.Tipo = v.Tipo);

-- Customer classes for the clients' credit terms.
INSERT INTO qbx.PessoaClassificacaoCliente (Descricao, JurosMensal, CarenciaDias, BloqueiaVPrazo)
SELECT v.Descricao, v.JurosMensal, v.CarenciaDias, v.BloqueiaVPrazo
FROM (SELECT 'Cliente padrão' AS Descricao, 2.0000 AS JurosMensal, 5 AS CarenciaDias, 0 AS BloqueiaVPrazo
      UNION ALL SELECT 'Cliente preferencial', 1.0000, 15, 0
      UNION ALL SELECT 'Órgão público', 0.5000, 30, 0
      UNION ALL SELECT 'Cliente inadimplente', 3.5000, 0, 1) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaClassificacaoCliente c WHERE c.Descricao = v.Descricao);

-- The demo's people in every role: the operating company completed as a company of the group,
-- the administrator's and the ticket clerk's employees, clients, a supplier and a sales partner,
-- with documents, addresses in the demo's localities, contacts and situations. Persons are found
-- again by name, the natural persons' documents by CPF.
INSERT INTO qbx.Funcao (Descricao)
SELECT v.Descricao FROM (SELECT 'ANALISTA ADMINISTRATIVO' AS Descricao UNION ALL SELECT 'AGENTE DE VENDAS'
                         UNION ALL SELECT 'MOTORISTA') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Funcao f WHERE f.Descricao = v.Descricao);
INSERT INTO qbx.Departamento (Descricao)
SELECT v.Descricao FROM (SELECT 'FINANCEIRO' AS Descricao UNION ALL SELECT 'COMPRAS'
                         UNION ALL SELECT 'COMERCIAL') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Departamento d WHERE d.Descricao = v.Descricao);
INSERT INTO qbx.Profissao (Nome)
SELECT v.Nome FROM (SELECT 'ADMINISTRADOR' AS Nome UNION ALL SELECT 'PROFESSOR' UNION ALL SELECT 'APOSENTADO'
                    UNION ALL SELECT 'VENDEDOR') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Profissao p WHERE p.Nome = v.Nome);
INSERT INTO qbx.RamoAtividade (Descricao)
SELECT v.Descricao FROM (SELECT 'TRANSPORTE RODOVIÁRIO DE PASSAGEIROS' AS Descricao
                         UNION ALL SELECT 'AGÊNCIA DE VIAGENS E TURISMO'
                         UNION ALL SELECT 'COMÉRCIO DE PEÇAS AUTOMOTIVAS') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.RamoAtividade r WHERE r.Descricao = v.Descricao);

INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone1, Telefone2, Telefone3, eMailWeb, HomePage,
                        eCliente, eFornecedor, eFuncionario, eUsuario, PessoaClassificacaoCliente_Id, Obs)
SELECT v.Tipo, v.Nome, v.NomeUsual, v.Tel1, v.Tel2, v.Tel3, v.EMail, v.Site, v.Cliente, v.Fornecedor,
       v.Funcionario, v.Usuario,
       (SELECT MIN(c.Id) FROM qbx.PessoaClassificacaoCliente c WHERE c.Descricao = v.Classe), v.Obs
FROM (SELECT 'Fisica' AS Tipo, 'JOÃO CARLOS PEREIRA' AS Nome, 'JOÃO CARLOS' AS NomeUsual,
             '(41) 3264-1180' AS Tel1, '(41) 3322-4401' AS Tel2, '(41) 99812-3344' AS Tel3,
             NULL AS EMail, NULL AS Site, 0 AS Cliente, 0 AS Fornecedor, 1 AS Funcionario, 1 AS Usuario,
             NULL AS Classe, 'ADMINISTRADOR DO SISTEMA NA MATRIZ.' AS Obs
      UNION ALL SELECT 'Fisica', 'MARIA DA SILVA', 'MARIA', NULL, '(41) 3322-4410', '(41) 98877-1020',
             NULL, NULL, 0, 0, 1, 1, NULL, NULL
      UNION ALL SELECT 'Fisica', 'ANA PAULA SOUZA', 'ANA PAULA', '(42) 3224-5566', NULL, '(42) 99934-7788',
             'ana.souza@exemplo.com.br', NULL, 1, 0, 0, 0, 'Cliente preferencial', NULL
      UNION ALL SELECT 'Fisica', 'JOSÉ ANTÔNIO RIBEIRO', 'JOSÉ ANTÔNIO', '(48) 3222-9014', NULL, NULL,
             NULL, NULL, 1, 0, 0, 0, 'Cliente padrão', 'VIAJA COM A FILHA ANA PAULA.'
      UNION ALL SELECT 'Juridica', 'TURISMO SERRA DO MAR LTDA.', 'SERRA DO MAR TURISMO', NULL, '(41) 3462-3030',
             NULL, 'reservas@serradomar-demo.com.br', 'www.serradomar-demo.com.br', 1, 0, 0, 0, 'Cliente padrão',
             'FRETAMENTOS PARA A ESTRADA DA GRACIOSA.'
      UNION ALL SELECT 'Juridica', 'AGÊNCIA ROTA SUL VIAGENS LTDA.', 'ROTA SUL VIAGENS', NULL, '(11) 2221-4500',
             NULL, 'contato@rotasul-demo.com.br', 'www.rotasul-demo.com.br', 0, 0, 0, 0, NULL, NULL
      UNION ALL SELECT 'Juridica', 'AUTO PEÇAS CAMPOS GERAIS LTDA.', 'CAMPOS GERAIS AUTO PEÇAS', NULL,
             '(42) 3225-8800', NULL, NULL, NULL, 0, 1, 0, 0, NULL, NULL) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = v.Nome);

-- The operating company is the demo's company of the group.
UPDATE qbx.Pessoa AS p
  JOIN qbx.PessoaEmpresa AS e ON e.Pessoa_Id = p.Id AND e.Codigo = '00001'
   SET p.eEmpresa = 1, p.Telefone2 = '(41) 3322-4400', p.HomePage = 'www.zoridiruvi-demo.com.br'
 WHERE p.eEmpresa = 0 AND p.Telefone2 IS NULL AND p.HomePage IS NULL;

INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF, Sexo, RG, EmissaoRG, DataNascimento, EstadoCivil, Tratamento,
                              Profissao_Id, LocalTrabalho, NomePai, NomeMae)
SELECT p.Id, v.CPF, v.Sexo, v.RG, v.EmissaoRG, v.Nascimento, v.EstadoCivil, v.Tratamento,
       (SELECT MIN(x.Id) FROM qbx.Profissao x WHERE x.Nome = v.Profissao), v.LocalTrabalho, v.Pai, v.Mae
FROM (SELECT 'JOÃO CARLOS PEREIRA' AS Nome, '528.193.746-46' AS CPF, 'Masculino' AS Sexo, '8.765.432-1' AS RG,
             '1997-06-10' AS EmissaoRG, '1979-04-12' AS Nascimento, 'CASADO' AS EstadoCivil, 'SR.A' AS Tratamento,
             'ADMINISTRADOR' AS Profissao, 'VIAÇÃO ZORIDIRUVI - MATRIZ' AS LocalTrabalho,
             'ANTÔNIO PEREIRA' AS Pai, 'LÚCIA CARLOS PEREIRA' AS Mae
      UNION ALL SELECT 'MARIA DA SILVA', '317.640.298-87', 'Feminino', '10.234.567-8', '2006-03-21', '1988-09-23',
             'SOLTEIRO', NULL, 'VENDEDOR', 'VIAÇÃO ZORIDIRUVI - MATRIZ', NULL, 'ROSA DA SILVA'
      UNION ALL SELECT 'ANA PAULA SOUZA', '846.205.173-80', 'Feminino', '9.456.123-0', '2010-08-02', '1992-02-15',
             'CASADO', NULL, 'PROFESSOR', 'COLÉGIO ESTADUAL DE PONTA GROSSA', 'JOSÉ ANTÔNIO RIBEIRO', NULL
      UNION ALL SELECT 'JOSÉ ANTÔNIO RIBEIRO', '290.517.634-25', 'Masculino', '1.203.456', '1970-01-15', '1950-11-03',
             'VIUVO', NULL, 'APOSENTADO', NULL, NULL, NULL) AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id OR f.CPF = v.CPF);

INSERT INTO qbx.PessoaJuridica (Pessoa_Id, CNPJ, TipoPessoa, ePublico, RamoAtividade_Id, AberturaFirma,
                                InscricaoEstadual, InscricaoMunicipal, Jucer)
SELECT p.Id, v.CNPJ, 'MATRIZ', 0, (SELECT MIN(x.Id) FROM qbx.RamoAtividade x WHERE x.Descricao = v.Ramo),
       v.Abertura, v.IE, v.IM, v.Jucer
FROM (SELECT (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001') AS Id,
             '48.271.369/0001-65' AS CNPJ, 'TRANSPORTE RODOVIÁRIO DE PASSAGEIROS' AS Ramo, '1987-05-20' AS Abertura,
             '9012345678' AS IE, '0123456-7' AS IM, '41200012345' AS Jucer
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'TURISMO SERRA DO MAR LTDA.'),
             '73.510.428/0001-58', 'AGÊNCIA DE VIAGENS E TURISMO', '2004-10-01', '9087654321', NULL, '41200298765'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AGÊNCIA ROTA SUL VIAGENS LTDA.'),
             '61.902.735/0001-03', 'AGÊNCIA DE VIAGENS E TURISMO', '2012-02-14', '114567890110', '3.456.789-0', NULL
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AUTO PEÇAS CAMPOS GERAIS LTDA.'),
             '90.436.182/0001-30', 'COMÉRCIO DE PEÇAS AUTOMOTIVAS', '1995-07-03', '9011223344', NULL, NULL) AS v
JOIN qbx.Pessoa p ON p.Id = v.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaJuridica j WHERE j.Pessoa_Id = p.Id);

-- Addresses coded into the demo's gazetteer (locality, district, street or locality postcode),
-- with the free-text copy the registry shows.
INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Complemento, Bairro, CEP,
                                LocalidadeLogradouro_Id, LocalidadeBairro_Id, LocalidadeCEP_Id)
SELECT p.Id, v.Tipo, l.Id, v.Logradouro, v.Numero, v.Complemento, v.Bairro, v.CEP, ll.Id, lb.Id, lc.Id
FROM (SELECT (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001') AS Id,
             'Comercial' AS Tipo, 6117 AS Localidade, 200001 AS Rua, 10001 AS Distrito,
             'RUA XV DE NOVEMBRO' AS Logradouro, '700' AS Numero, 'SALA 12' AS Complemento, 'CENTRO' AS Bairro,
             '80020310' AS CEP
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOÃO CARLOS PEREIRA'), 'Residencial',
             6117, 200003, 10003, 'AVENIDA PRESIDENTE AFFONSO CAMARGO', '1450', 'APTO 302', 'JARDIM BOTÂNICO',
             '80060090'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'MARIA DA SILVA'), 'Residencial',
             6117, 200002, 10002, 'AVENIDA SETE DE SETEMBRO', '4500', NULL, 'BATEL', '80230000'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'ANA PAULA SOUZA'), 'Residencial',
             6445, 200010, 10010, 'RUA BALDUÍNO TAQUES', '320', NULL, 'CENTRO', '84010050'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOSÉ ANTÔNIO RIBEIRO'), 'Residencial',
             8452, 200020, 10020, 'RUA FELIPE SCHMIDT', '215', 'CASA', 'CENTRO', '88010000'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'TURISMO SERRA DO MAR LTDA.'), 'Comercial',
             6308, NULL, NULL, 'RUA DAS FLORES', '85', NULL, 'CENTRO', '83350000'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AGÊNCIA ROTA SUL VIAGENS LTDA.'),
             'Comercial', 9668, 200030, 10030, 'AVENIDA CRUZEIRO DO SUL', '1800', 'LOJA 4', 'SANTANA', '02031000'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AUTO PEÇAS CAMPOS GERAIS LTDA.'),
             'Comercial', 6445, 200010, 10010, 'RUA BALDUÍNO TAQUES', '1200', NULL, 'CENTRO', '84010050') AS v
JOIN qbx.Pessoa p ON p.Id = v.Id
JOIN qbx.Localidade l ON l.CodigoDNE = v.Localidade
LEFT JOIN qbx.LocalidadeLogradouro ll ON ll.CodigoDNE = v.Rua
LEFT JOIN qbx.LocalidadeBairro lb ON lb.CodigoDNE = v.Distrito
LEFT JOIN (SELECT Localidade_Id, MIN(Id) AS Id FROM qbx.LocalidadeCEP GROUP BY Localidade_Id) AS lc
       ON lc.Localidade_Id = l.Id AND v.Rua IS NULL
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco x WHERE x.Pessoa_Id = p.Id AND x.Tipo = v.Tipo);

INSERT INTO qbx.PessoaContato (Pessoa_Id, Nome, Departamento_Id, Fone, Ramal, eMail)
SELECT p.Id, v.Nome, d.Id, v.Fone, v.Ramal, v.EMail
FROM (SELECT (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001') AS Id,
             'RENATA LIMA' AS Nome, 'FINANCEIRO' AS Departamento, '(41) 3322-4455' AS Fone, '210' AS Ramal,
             'financeiro@zoridiruvi-demo.com.br' AS EMail
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'TURISMO SERRA DO MAR LTDA.'),
             'CLÁUDIA MENDES', 'COMPRAS', '(41) 3462-3031', NULL, 'claudia@serradomar-demo.com.br'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AGÊNCIA ROTA SUL VIAGENS LTDA.'),
             'FERNANDO ALVES', 'COMERCIAL', '(11) 2221-4510', '12', 'fernando@rotasul-demo.com.br'
      UNION ALL SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AUTO PEÇAS CAMPOS GERAIS LTDA.'),
             'MARCOS TEIXEIRA', 'COMERCIAL', '(42) 3225-8801', NULL, NULL) AS v
JOIN qbx.Pessoa p ON p.Id = v.Id
JOIN (SELECT Descricao, MIN(Id) AS Id FROM qbx.Departamento GROUP BY Descricao) AS d ON d.Descricao = v.Departamento
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaContato c WHERE c.Pessoa_Id = p.Id AND c.Nome = v.Nome);

-- The employees of the demo's users: the administrator (who authorises courtesies) and the ticket
-- clerk, both of the operating company at the head office; the clerk's last holidays are over.
INSERT INTO qbx.PessoaFuncionario (Pessoa_Id, Pessoa_Id_Empresa, Codigo, CodigoZVD, Funcao_Id, Admissao, Ativo,
                                   AutorizaCortesiaDesconto, VendedorViaWhatsApp, RecebeEmailAdm, Seccionamento_Id)
SELECT p.Id, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'), v.Codigo, v.ZVD,
       (SELECT MIN(f.Id) FROM qbx.Funcao f WHERE f.Descricao = v.Funcao), v.Admissao, 1, v.Cortesia, v.WhatsApp,
       v.EmailAdm, (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0001')
FROM (SELECT 'JOÃO CARLOS PEREIRA' AS Nome, '0001' AS Codigo, '000001' AS ZVD, 'ANALISTA ADMINISTRATIVO' AS Funcao,
             '2015-03-02' AS Admissao, 1 AS Cortesia, 0 AS WhatsApp, 1 AS EmailAdm
      UNION ALL SELECT 'MARIA DA SILVA', '0002', '000002', 'AGENTE DE VENDAS', '2019-08-01', 0, 1, 0) AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionario f WHERE f.Pessoa_Id = p.Id);

INSERT INTO qbx.PessoaFuncionarioAfastamento (PessoaFuncionario_Id, Motivo, DataInicial, DataFinal, Ativo)
SELECT f.Id, 'FÉRIAS', '2025-01-06', '2025-02-04', 1
FROM qbx.PessoaFuncionario f
WHERE f.Id = (SELECT MIN(x.Id) FROM qbx.PessoaFuncionario x
               WHERE x.Pessoa_Id = (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'MARIA DA SILVA'))
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaFuncionarioAfastamento a
                  WHERE a.PessoaFuncionario_Id = f.Id AND a.DataInicial = '2025-01-06');

UPDATE qbx.Usuarios
   SET Pessoa_Id_Funcionario = (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'MARIA DA SILVA')
 WHERE IdUser = 3 AND Pessoa_Id_Funcionario IS NULL;

-- A travel agency in São Paulo sells on the partner web site under the clerk's supervision.
INSERT INTO qbx.PessoaParceiro (Pessoa_Id, NumeroContrato, LimiteDeVenda, Seccionamento_Id, Supervisor_Id,
                                FrequenciaDeFaturamento, ComissaoAVista_Estadual, ComissaoACredito_Estadual,
                                ComissaoAVista_Federal, ComissaoACredito_Federal, ComissaoAVista_Internacional,
                                ComissaoACredito_Internacional, NotificarVendaPorEmail, Ativo, Bloqueado,
                                BloqueadoSituacao)
SELECT p.Id, 1024, 15000.00, s.Id, sup.Id, 'Quinzenal', 8.0000, 6.5000, 7.0000, 5.5000, 5.0000, 4.0000, 1, 1, 0, NULL
FROM qbx.Pessoa p
JOIN qbx.Seccionamento s ON s.Codigo = '0001'
JOIN qbx.Pessoa sup ON sup.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'MARIA DA SILVA')
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AGÊNCIA ROTA SUL VIAGENS LTDA.')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaParceiro pp WHERE pp.Pessoa_Id = p.Id);

-- The agency's two users of the partner web site: the owner, who sold last week, and a clerk
-- not yet active. Their passwords are known only to the partner site's own demo.
INSERT INTO qbx.PessoaParceiroUsuario (PessoaParceiro_Id, Codigo, Login, Senha, DataUltimaVenda, DataRegistro, Ativo)
SELECT pp.Id, v.Codigo, v.Login, v.Senha, v.UltimaVenda, v.Registro, v.Ativo
FROM (SELECT 'P00001' AS Codigo, 'fernando.rotasul' AS Login,
             'a54ab4a8e11c6bede10d092a4616ff324868f6279724a42086108c088ca584ad2ae3ebaacfc7c5fd89c516ec06ddb05850fed2201ae77ea162a4ad59b0a19302' AS Senha,
             DATE_SUB(CURDATE(), INTERVAL 6 DAY) AS UltimaVenda, '2024-03-11' AS Registro, 1 AS Ativo
      UNION ALL SELECT 'P00002', 'balcao.rotasul',
             '6ea7170d39e57000296af7cbb92579b9eef5cce6bf06ccc3f8653c6bd23ba0310c6ce05eb1693ee466b8bea2db2fd939b44098fa0c6256b62612d8a0354af0b8',
             NULL, '2024-09-02', 0) AS v
JOIN qbx.PessoaParceiro pp ON pp.Pessoa_Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AGÊNCIA ROTA SUL VIAGENS LTDA.')
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaParceiroUsuario u WHERE u.Login = v.Login OR u.Codigo = v.Codigo);

INSERT INTO qbx.PessoaColigada (Pessoa_Id, Pessoa_Id_Coligada)
SELECT c.Id, a.Id
FROM qbx.Pessoa c
JOIN qbx.Pessoa a ON a.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'ANA PAULA SOUZA')
WHERE c.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOSÉ ANTÔNIO RIBEIRO')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaColigada k WHERE k.Pessoa_Id = c.Id AND k.Pessoa_Id_Coligada = a.Id);

-- Situations recorded by the ticket clerk: everyone starts "Normal"; the elderly client has since
-- turned "Idoso", which is his current situation.
INSERT INTO qbx.PessoaSituacao (Pessoa_Id, Situacao, Usuario_Id, DataSituacao, HoraSituacao, Obs)
SELECT p.Id, v.Situacao, (SELECT MIN(u.IdUser) FROM qbx.Usuarios u WHERE u.IdUser = 3), v.Data, v.Hora, v.Obs
FROM (SELECT 1 AS Ordem, (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001') AS Id,
             'Normal' AS Situacao, '2024-01-08' AS Data, '09:00:00' AS Hora, 'Cadastro normal' AS Obs
      UNION ALL SELECT 2, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOÃO CARLOS PEREIRA'), 'Normal',
             '2024-01-08', '09:05:00', 'Cadastro normal'
      UNION ALL SELECT 3, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'MARIA DA SILVA'), 'Normal',
             '2024-01-08', '09:10:00', 'Cadastro normal'
      UNION ALL SELECT 4, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'ANA PAULA SOUZA'), 'Normal',
             '2024-02-10', '14:20:00', 'Cadastro normal'
      UNION ALL SELECT 5, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOSÉ ANTÔNIO RIBEIRO'), 'Normal',
             '2024-02-10', '14:35:00', 'Cadastro normal'
      UNION ALL SELECT 6, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'TURISMO SERRA DO MAR LTDA.'), 'Normal',
             '2024-03-04', '10:15:00', 'Cadastro normal'
      UNION ALL SELECT 7, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AGÊNCIA ROTA SUL VIAGENS LTDA.'),
             'Normal', '2024-03-11', '16:40:00', 'Cadastro de parceiro'
      UNION ALL SELECT 8, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'AUTO PEÇAS CAMPOS GERAIS LTDA.'),
             'Normal', '2024-04-22', '11:00:00', 'Cadastro normal'
      UNION ALL SELECT 9, (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOSÉ ANTÔNIO RIBEIRO'), 'Idoso',
             '2024-06-18', '15:05:00', 'Cadastro normal') AS v
JOIN qbx.Pessoa p ON p.Id = v.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaSituacao s WHERE s.Pessoa_Id = p.Id AND s.Situacao = v.Situacao)
ORDER BY v.Ordem;

-- The account platform the web e-mails are synchronised with is not reached from the demo, and the
-- companies of the group take no intermediation share.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'ApiOrvitaAccount_Enabled' AS Nome, 'N' AS Valor,
             'Sincroniza o e-mail web das pessoas com a plataforma de contas' AS Descricao
      UNION ALL SELECT 'ApiOrvitaAccount_URL', '', 'Endereço base da API da plataforma de contas'
      UNION ALL SELECT 'ApiOrvitaAccount_Authorization', '', 'Valor do cabeçalho Authorization da API da plataforma de contas'
      UNION ALL SELECT 'HabilitarIntermediacao', 'N', 'Habilita o percentual de intermediação das empresas') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

-- The quick registrations: the ages and validity they check, the elderly client's benefit proof,
-- a young person with an identity in force, a child, and the client's children as her dependents.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT p.Nome, p.Valor, p.Descricao
FROM (SELECT 'IdadeIdoso' AS Nome, '60' AS Valor, 'Idade mínima do idoso' AS Descricao
      UNION ALL SELECT 'IdadeIdosa', '60', 'Idade mínima da idosa'
      UNION ALL SELECT 'IdadeJovemMin', '15', 'Idade mínima para a identidade jovem'
      UNION ALL SELECT 'IdadeJovemMax', '29', 'Idade máxima para a identidade jovem'
      UNION ALL SELECT 'ValidadeJovemEmDias', '365', 'Validade da identidade jovem em dias') AS p
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = p.Nome);

INSERT INTO qbx.PessoaIdoso (Pessoa_Id, Renda, NumeroDocumento, TipoDocumento, OrgaoEmissor, Instituicao,
                             EmiteGratuito, Vencimento, Tipo)
SELECT p.Id, 2480.00, '1234567890', 'EXTRATO INSS', 'INSS', 'INSTITUTO NACIONAL DO SEGURO SOCIAL', 1,
       DATE_ADD(CURDATE(), INTERVAL 8 MONTH), 'Federal'
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'JOSÉ ANTÔNIO RIBEIRO')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaIdoso i WHERE i.Pessoa_Id = p.Id);

INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone1, eCliente)
SELECT 'Fisica', v.Nome, v.Nome, v.Telefone, 0
FROM (SELECT 'LUCAS MENDES FERREIRA' AS Nome, '(41) 99701-2233' AS Telefone
      UNION ALL SELECT 'SOFIA SOUZA LIMA', '(42) 99934-7788') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa p WHERE p.Nome = v.Nome);
INSERT INTO qbx.PessoaFisica (Pessoa_Id, CPF, RG, Sexo, DataNascimento)
SELECT p.Id, v.CPF, v.RG, v.Sexo, v.Nascimento
FROM (SELECT 'LUCAS MENDES FERREIRA' AS Nome, '444.555.666-19' AS CPF, '14.556.778-9' AS RG, 'Masculino' AS Sexo,
             '2005-05-20' AS Nascimento
      UNION ALL SELECT 'SOFIA SOUZA LIMA', '777.888.999-41', NULL, 'Feminino', '2019-09-10') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaFisica f WHERE f.Pessoa_Id = p.Id OR f.CPF = v.CPF);
INSERT INTO qbx.PessoaJovem (Pessoa_Id, NISNumero, DataEmissao, DataVencto)
SELECT p.Id, '20938475610', DATE_SUB(CURDATE(), INTERVAL 2 MONTH),
       DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 2 MONTH), INTERVAL 365 DAY)
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'LUCAS MENDES FERREIRA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaJovem j WHERE j.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaSituacao (Pessoa_Id, Situacao, Usuario_Id, DataSituacao, HoraSituacao, Obs)
SELECT p.Id, v.Situacao, (SELECT MIN(u.IdUser) FROM qbx.Usuarios u WHERE u.IdUser = 3), v.Data, '10:30:00',
       'Cadastro simplificado'
FROM (SELECT 'LUCAS MENDES FERREIRA' AS Nome, 'Jovem' AS Situacao, DATE_SUB(CURDATE(), INTERVAL 2 MONTH) AS Data
      UNION ALL SELECT 'SOFIA SOUZA LIMA', 'Criança até 10 anos', '2024-07-02') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaSituacao s WHERE s.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)
SELECT p.Id, 'Residencial', l.Id, 'RUA BALDUÍNO TAQUES', '320', 'CENTRO', '84010050'
FROM qbx.Pessoa p
JOIN qbx.Localidade l ON l.CodigoDNE = 6445
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'SOFIA SOUZA LIMA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaEndereco e WHERE e.Pessoa_Id = p.Id);

INSERT INTO qbx.PessoaDependente (PessoaFisica_Id, Nome, Tipo)
SELECT f.Id, v.Nome, v.Tipo
FROM (SELECT 'SOFIA SOUZA LIMA' AS Nome, 'Filho(a)' AS Tipo
      UNION ALL SELECT 'PEDRO SOUZA LIMA', 'Filho(a)') AS v
JOIN qbx.PessoaFisica f ON f.CPF = '846.205.173-80'
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaDependente d WHERE d.PessoaFisica_Id = f.Id AND d.Nome = v.Nome);

-- The negative listing: a client negative under a confirmed listing, a client whose listing waits
-- for its confirmation, and a client whose confirmed listing was cancelled once the debt was paid
-- (report 154 lists only the first). Entered by the demo's ticket clerk.
INSERT INTO qbx.Negativacao (Pessoa_Id, DataOperacao, HoraOperacao, Usuario_Id, Motivo, Obs, Confirmada)
SELECT p.Id, v.Data, v.Hora, (SELECT MIN(u.IdUser) FROM qbx.Usuarios u WHERE u.Login = 'MARIA'), v.Motivo, v.Obs,
       v.Confirmada
FROM (SELECT 'JOSÉ ANTÔNIO RIBEIRO' AS Nome, '2024-03-11' AS Data, '10:15:00' AS Hora,
             'CHEQUE DEVOLVIDO' AS Motivo,
             'Cheque sem fundos na compra de passagens para Florianópolis.' AS Obs, 1 AS Confirmada
      UNION ALL SELECT 'TURISMO SERRA DO MAR LTDA.', '2024-05-20', '16:30:00', 'FATURA DE FRETAMENTO EM ATRASO',
             'Fatura de fretamento da Estrada da Graciosa vencida há 60 dias.', 0
      UNION ALL SELECT 'ANA PAULA SOUZA', '2023-08-01', '09:40:00', 'PASSAGEM A PRAZO NÃO PAGA',
             'Passagens de julho compradas a prazo e não pagas.', 1) AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.Negativacao n WHERE n.Pessoa_Id = p.Id AND n.Motivo = v.Motivo);
INSERT INTO qbx.NegativacaoCancel (Negativacao_Id, Usuario_Id, DataOperacao, HoraOperacao, Obs)
SELECT n.Id, n.Usuario_Id, '2023-09-12', '14:05:00', 'Débito quitado na agência.'
FROM qbx.Negativacao n
WHERE n.Motivo = 'PASSAGEM A PRAZO NÃO PAGA' AND n.Confirmada = 1 AND n.Usuario_Id IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.NegativacaoCancel c WHERE c.Negativacao_Id = n.Id);

-- The anti-fraud list of the web sales: a client on the white list and one on the black list.
INSERT INTO qbx.PessoaAntifraude (Pessoa_Id, DataOperacao, HoraOperacao, Usuario_Id, TipoLista, Obs)
SELECT p.Id, v.Data, v.Hora, (SELECT MIN(u.IdUser) FROM qbx.Usuarios u WHERE u.Login = 'MARIA'), v.TipoLista, v.Obs
FROM (SELECT 'ANA PAULA SOUZA' AS Nome, '2024-04-02' AS Data, '11:20:00' AS Hora, 1 AS TipoLista,
             'Cliente frequente das compras pelo site.' AS Obs
      UNION ALL SELECT 'JOSÉ ANTÔNIO RIBEIRO', '2024-03-11', '10:30:00', 2,
             'Cartão recusado em três compras pelo site no mesmo dia.') AS v
JOIN (SELECT Nome, MIN(Id) AS Id FROM qbx.Pessoa GROUP BY Nome) AS p ON p.Nome = v.Nome
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaAntifraude a WHERE a.Pessoa_Id = p.Id);

-- Passes: an association for people with disabilities grants them, and is the one institution a
-- user without the right to choose institutions may name. Its confirmed pass lets a wheelchair
-- user travel with a companion in Paraná and Santa Catarina from the head office, in the two
-- vehicle categories of the demo, since the start of 2025; its pending pass has a state but no
-- period yet, so "Confirmar" still refuses it.
INSERT INTO qbx.Pessoa (Tipo, Nome, NomeUsual, Telefone2, eCliente, Obs)
SELECT 'Juridica', 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA', 'APAPD', '(41) 3015-2200', 0,
       'CONCEDE PASSES A PESSOAS COM DEFICIÊNCIA.'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Pessoa WHERE Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA');
INSERT INTO qbx.PessoaJuridica (Pessoa_Id, CNPJ, TipoPessoa, ePublico)
SELECT p.Id, '58.314.927/0001-86', 'MATRIZ', 0
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaJuridica j WHERE j.Pessoa_Id = p.Id);
INSERT INTO qbx.PessoaSituacao (Pessoa_Id, Situacao, Usuario_Id, DataSituacao, HoraSituacao, Obs)
SELECT p.Id, 'Normal', 3, '2024-12-02', '10:30:00', 'Cadastro normal'
FROM qbx.Pessoa p
WHERE p.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaSituacao s WHERE s.Pessoa_Id = p.Id);

INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'PasseInstituicaoPermitida',
       CAST((SELECT MIN(x.Id) FROM qbx.Pessoa x
              WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA') AS CHAR),
       'Instituições (identificações separadas por vírgula) que concedem passes, para quem não escolhe instituições'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Parametro.Nome = 'PasseInstituicaoPermitida');

-- The vehicle categories the passes name.
INSERT INTO qbx.TipoVeiculo (CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)
SELECT v.Categoria, v.Descricao, v.Reduzida
FROM (SELECT 'CV' AS Categoria, 'CONVENCIONAL' AS Descricao, 'CONV' AS Reduzida
      UNION ALL SELECT 'EX', 'EXECUTIVO', 'EXEC') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoVeiculo t WHERE t.CategoriaZVD = v.Categoria);

INSERT INTO qbx.PessoaPasse (Numero, Tipo, DataEmissao, Pessoa_Id_Instituicao, Pessoa_Id_Beneficiario, Obs,
                             Confirmado, ObrigatorioAcompanhante, NecessidadeDeAuxilioNoEmbarque,
                             TipoDeAuxilioNoEmbarque)
SELECT v.Numero, v.Tipo, v.Emissao, i.Id, b.Id, v.Obs, v.Confirmado, v.Acompanhante, v.Necessidade, v.Auxilio
FROM (SELECT 'PR000127' AS Numero, 'Deficiente' AS Tipo, '2025-01-06' AS Emissao, 'ANA PAULA SOUZA' AS Beneficiario,
             'CADEIRANTE; EMBARCA PELA PORTA DIANTEIRA.' AS Obs, 1 AS Confirmado, 1 AS Acompanhante,
             1 AS Necessidade, 1 AS Auxilio
      UNION ALL SELECT 'PR000128', 'Normal', '2025-03-17', 'JOSÉ ANTÔNIO RIBEIRO', NULL, 0, 0, 0, NULL) AS v
JOIN qbx.Pessoa i ON i.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                              WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
JOIN qbx.Pessoa b ON b.Id = (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Beneficiario)
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaPasse p WHERE p.Pessoa_Id_Instituicao = i.Id AND p.Numero = v.Numero);

INSERT INTO qbx.PessoaPasseUF (PessoaPasse_Id, UF_Id)
SELECT p.Id, u.Id
FROM (SELECT 'PR000127' AS Numero, 'PR' AS UF UNION ALL SELECT 'PR000127', 'SC'
      UNION ALL SELECT 'PR000128', 'PR') AS v
JOIN qbx.PessoaPasse p ON p.Numero = v.Numero
 AND p.Pessoa_Id_Instituicao = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                                 WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
JOIN qbx.UF u ON u.Id = (SELECT MIN(x.Id) FROM qbx.UF x WHERE x.Sigla = v.UF)
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaPasseUF k WHERE k.PessoaPasse_Id = p.Id AND k.UF_Id = u.Id);

INSERT INTO qbx.PessoaPasseSeccionamento (PessoaPasse_Id, Seccionamento_Id)
SELECT p.Id, s.Id
FROM qbx.PessoaPasse p
JOIN qbx.Seccionamento s ON s.Codigo = '0001'
WHERE p.Numero = 'PR000127'
  AND p.Pessoa_Id_Instituicao = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                                  WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaPasseSeccionamento k WHERE k.PessoaPasse_Id = p.Id);

INSERT INTO qbx.PessoaPasseCategoria (PessoaPasse_Id, TipoVeiculo_Id)
SELECT p.Id, t.Id
FROM qbx.PessoaPasse p
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD IN ('CV', 'EX')
WHERE p.Numero = 'PR000127'
  AND p.Pessoa_Id_Instituicao = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                                  WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaPasseCategoria k WHERE k.PessoaPasse_Id = p.Id AND k.TipoVeiculo_Id = t.Id);

INSERT INTO qbx.PessoaPasseAcompanhante (PessoaPasse_Id, Nome)
SELECT p.Id, 'MARIA APARECIDA SOUZA'
FROM qbx.PessoaPasse p
WHERE p.Numero = 'PR000127'
  AND p.Pessoa_Id_Instituicao = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                                  WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
  AND NOT EXISTS (SELECT 1 FROM qbx.PessoaPasseAcompanhante k WHERE k.PessoaPasse_Id = p.Id);

-- The confirmed pass's period: the shared period row first, then its link.
SET @passe = (SELECT MIN(p.Id) FROM qbx.PessoaPasse p
               WHERE p.Numero = 'PR000127'
                 AND p.Pessoa_Id_Instituicao = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                                                 WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA'));
SET @novo = @passe IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.PessoaPasseVigencia WHERE PessoaPasse_Id = @passe);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial, DataFinal, ObsFinal)
SELECT '2025-01-06', 'PRIMEIRA VIGÊNCIA', NULL, NULL FROM DUAL WHERE @novo;
INSERT INTO qbx.PessoaPasseVigencia (PessoaPasse_Id, Vigencia_Id)
SELECT @passe, LAST_INSERT_ID() FROM DUAL WHERE @novo;

-- Each pass started "Normal" when it was saved; the confirmed one was blocked for a month while
-- its companion's documents were checked.
INSERT INTO qbx.PessoaPasseSituacao (PessoaPasse_Id, Situacao, Obs, DataOperacao, HoraOperacao, Usuario_Id)
SELECT p.Id, v.Situacao, v.Obs, v.Data, v.Hora, 3
FROM (SELECT 1 AS Ordem, 'PR000127' AS Numero, 'Normal' AS Situacao, 'Sistema' AS Obs, '2025-01-06' AS Data,
             '09:40:00' AS Hora
      UNION ALL SELECT 2, 'PR000127', 'Bloqueado', 'DOCUMENTOS DO ACOMPANHANTE EM ANÁLISE', '2025-02-03', '15:10:00'
      UNION ALL SELECT 3, 'PR000127', 'Normal', 'DOCUMENTOS CONFERIDOS', '2025-03-05', '11:25:00'
      UNION ALL SELECT 4, 'PR000128', 'Normal', 'Sistema', '2025-03-17', '14:05:00') AS v
JOIN qbx.PessoaPasse p ON p.Numero = v.Numero
 AND p.Pessoa_Id_Instituicao = (SELECT MIN(x.Id) FROM qbx.Pessoa x
                                 WHERE x.Nome = 'ASSOCIAÇÃO PARANAENSE DE APOIO À PESSOA COM DEFICIÊNCIA')
WHERE NOT EXISTS (SELECT 1 FROM qbx.PessoaPasseSituacao s WHERE s.PessoaPasse_Id = p.Id)
ORDER BY v.Ordem;

-- The demo profile and the administrator register passes of every kind and reopen confirmed ones;
-- they name only the institutions of "PasseInstituicaoPermitida".
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'actPassePermiteTodosTipos' AS ObjName UNION ALL SELECT 'actVoltarPendente') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Clients of the e-commerce site (a web password each; the site keeps it, only its presence is read
-- here): one active, two waiting for activation.
UPDATE qbx.Pessoa p
  JOIN (SELECT 'ANA PAULA SOUZA' AS Nome, 1 AS Ativo, 'ana.paula@exemplo.com.br' AS Email
        UNION ALL SELECT 'JOSÉ ANTÔNIO RIBEIRO', 0, 'jose.ribeiro@exemplo.com.br'
        UNION ALL SELECT 'TURISMO SERRA DO MAR LTDA.', 0, 'financeiro@serradomar-demo.com.br') AS v ON v.Nome = p.Nome
   SET p.SenhaWeb = SHA2(CONCAT('site-demo:', p.Id), 256), p.AtivoWeb = v.Ativo, p.Email = v.Email,
       p.eMailWeb = IFNULL(p.eMailWeb, v.Email)
 WHERE p.SenhaWeb IS NULL;

-- The personal-data access log of the demo: views and changes of persons by the ordinary user at
-- the head office, logins of the e-commerce site, and one view of the day the demo was loaded.
INSERT INTO qbx.LogSistemaLGPD (Pessoa_Id, Usuario_Id, Seccionamento_Id, Sistema, Operacao, Texto, Mensagem, IP,
                                DataHoraRegistro)
SELECT (SELECT MIN(x.Id) FROM qbx.Pessoa x WHERE x.Nome = v.Pessoa), 3, s.Id, v.Sistema, v.Operacao, v.Texto, v.Mensagem,
       v.IP, v.Registro
FROM (SELECT 'ANA PAULA SOUZA' AS Pessoa, 'Tramela ZoriDiruvi' AS Sistema, 'LGPD - Visualizou o cadastro' AS Operacao,
             NULL AS Texto, NULL AS Mensagem, NULL AS IP, '2024-03-11 10:15:00' AS Registro
      UNION ALL SELECT 'ANA PAULA SOUZA', 'Tramela ZoriDiruvi', 'LGPD - Atualização de cadastro',
             'Alterou o Telefone de: (42) 3224-5500 para: (42) 3224-5566', NULL, NULL, '2024-03-11 10:17:30'
      UNION ALL SELECT 'JOSÉ ANTÔNIO RIBEIRO', 'Tramela ZoriDiruvi', 'LGPD - Visualizou o cadastro', NULL, NULL, NULL,
             '2024-03-12 16:40:00'
      UNION ALL SELECT 'ANA PAULA SOUZA', 'E-commerce', 'LGPD - Login', NULL, 'Login pelo site', '200.150.10.7',
             '2024-03-13 21:05:12'
      UNION ALL SELECT 'JOSÉ ANTÔNIO RIBEIRO', 'Tramela ZoriDiruvi', 'LGPD - Visualizou o relatório',
             'Relatório de passageiros do dia', NULL, NULL, CONCAT(CURRENT_DATE, ' 09:00:00')) AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0001'
WHERE NOT EXISTS (SELECT 1 FROM qbx.LogSistemaLGPD l WHERE l.Operacao = v.Operacao AND l.Usuario_Id = 3
                    AND (l.DataHoraRegistro = v.Registro OR v.Texto = 'Relatório de passageiros do dia' AND l.Texto = v.Texto));
