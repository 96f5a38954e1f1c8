-- The demo fleet: a 46-seat double-deck seat map of two vehicle types (sleeper seats 1 to 12
-- below, executive seats 13 to 46 above) and two coaches of the operating company on it.
INSERT INTO qbx.TipoVeiculo (CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)
SELECT v.Categoria, v.Descricao, v.Reduzida
FROM (SELECT '03' AS Categoria, 'EXECUTIVO' AS Descricao, 'EXEC' AS Reduzida
      UNION ALL SELECT '05', 'LEITO', 'LEITO') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoVeiculo t WHERE t.CategoriaZVD = v.Categoria);

INSERT INTO qbx.VizoPoltrona (Descricao, TipoVeiculoMisto)
SELECT 'DOUBLE DECK 46 LUGARES', 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES');

-- Three sleeper seats a row below (aisle on the third column), four executive seats a row above.
INSERT INTO qbx.VizoPoltronaItem (VizoPoltrona_Id, Numero, Linha, Coluna, Andar)
SELECT z.Id, n.Numero,
       IF(n.Numero <= 12, (n.Numero - 1) DIV 3 + 1, (n.Numero - 13) DIV 4 + 1),
       IF(n.Numero <= 12, ELT((n.Numero - 1) MOD 3 + 1, 1, 2, 4), (n.Numero - 13) MOD 4 + 1),
       IF(n.Numero <= 12, 1, 2)
FROM (SELECT u.d + 10 * t.d + 1 AS Numero
        FROM (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
              UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) AS u
        CROSS JOIN (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) AS t) AS n
JOIN qbx.VizoPoltrona z ON z.Descricao = 'DOUBLE DECK 46 LUGARES'
WHERE n.Numero <= 46
  AND NOT EXISTS (SELECT 1 FROM qbx.VizoPoltronaItem i WHERE i.VizoPoltrona_Id = z.Id AND i.Numero = n.Numero)
ORDER BY n.Numero;

INSERT INTO qbx.VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)
SELECT z.Id, t.Id, v.Inicial
FROM (SELECT '05' AS Categoria, 1 AS Inicial UNION ALL SELECT '03', 13) AS v
JOIN qbx.VizoPoltrona z ON z.Descricao = 'DOUBLE DECK 46 LUGARES'
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = v.Categoria
WHERE NOT EXISTS (SELECT 1 FROM qbx.VizoPoltronaTipoVeiculo x WHERE x.VizoPoltrona_Id = z.Id AND x.PoltronaInicial = v.Inicial);

-- The last executive seat is blocked when schedules are opened "em X", and the front row above
-- (13 to 16) is the panoramic space.
UPDATE qbx.VizoPoltronaItem i
JOIN qbx.VizoPoltrona z ON z.Id = i.VizoPoltrona_Id AND z.Descricao = 'DOUBLE DECK 46 LUGARES'
SET i.Bloqueia = 1
WHERE i.Numero = 46;

INSERT INTO qbx.VizoPoltronaTipo (VizoPoltrona_Id, Tipo)
SELECT z.Id, 'Espaço panorâmico' FROM qbx.VizoPoltrona z
WHERE z.Descricao = 'DOUBLE DECK 46 LUGARES'
  AND NOT EXISTS (SELECT 1 FROM qbx.VizoPoltronaTipo t WHERE t.VizoPoltrona_Id = z.Id AND t.Tipo = 'Espaço panorâmico');

INSERT INTO qbx.VizoPoltronaTipoNumero (VizoPoltronaTipo_Id, Poltrona)
SELECT t.Id, n.Poltrona
FROM (SELECT 13 AS Poltrona UNION ALL SELECT 14 UNION ALL SELECT 15 UNION ALL SELECT 16) AS n
JOIN qbx.VizoPoltrona z ON z.Descricao = 'DOUBLE DECK 46 LUGARES'
JOIN qbx.VizoPoltronaTipo t ON t.VizoPoltrona_Id = z.Id AND t.Tipo = 'Espaço panorâmico'
WHERE NOT EXISTS (SELECT 1 FROM qbx.VizoPoltronaTipoNumero x WHERE x.VizoPoltronaTipo_Id = t.Id AND x.Poltrona = n.Poltrona);

-- "Operacional › Mapas de poltronas" for the demo profile and the administrator's.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', 'mniCadVizoPoltrona'
FROM qbx.Usuarios u
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = 'mniCadVizoPoltrona');

INSERT INTO qbx.Veiculo (Codigo, Placa, AnoChassi, Situacao, Pessoa_Id_Empresa, TipoVeiculo_Id, VizoPoltrona_Id)
SELECT v.Codigo, v.Placa, v.Ano, 'Ativo', (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES')
FROM (SELECT 1001 AS Codigo, 'RDZ1A01' AS Placa, 2022 AS Ano UNION ALL SELECT 1002, 'RDZ1A02', 2023) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.Veiculo x WHERE x.Codigo = v.Codigo);

-- The demo coaches as their registry shows them: in service ("Normal"), plates in the registry's
-- form and their equipment; an outsourced coach brought in by an outside import, whose code,
-- plate, situation and first equipment flags the registry keeps locked.
UPDATE qbx.Veiculo SET Situacao = 'Normal' WHERE Codigo IN (1001, 1002) AND Situacao = 'Ativo';
UPDATE qbx.Veiculo SET Placa = CONCAT(LEFT(Placa, 3), '-', SUBSTRING(Placa, 4))
WHERE Codigo IN (1001, 1002) AND Placa NOT LIKE '%-%';
UPDATE qbx.Veiculo SET Sanitario = 1, ArCondicionado = 1, USB = 1, WIFI = 1, Telemetria = 1
WHERE Codigo IN (1001, 1002) AND Sanitario = 0 AND USB = 0;

INSERT INTO qbx.Veiculo (Codigo, Placa, AnoChassi, Situacao, Pessoa_Id_Empresa, TipoVeiculo_Id, VizoPoltrona_Id,
                         Sanitario, ArCondicionado, Terceirizado, DadosImportados)
SELECT 2001, 'QTR-4E56', 2019, 'Normal', (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT Id FROM qbx.TipoVeiculo WHERE CategoriaZVD = '03'),
       (SELECT Id FROM qbx.VizoPoltrona WHERE Descricao = 'DOUBLE DECK 46 LUGARES'), 1, 1, 1, 1
WHERE NOT EXISTS (SELECT 1 FROM qbx.Veiculo x WHERE x.Codigo = 2001);

-- The federal regulator grants its lines to the operating company (its company row and its legal
-- person); besides the boarding fee, an insurance add-on and a plain one; "Poder concedente" and
-- "Tipos de tarifas adicionais" of the catalogue menu for the demo profile and the administrator.
INSERT INTO qbx.PoderConcedenteEmpresa (PoderConcedente_Id, PessoaEmpresa_Id, PessoaJuridica_Id)
SELECT p.Id, e.Id, j.Id
FROM qbx.PoderConcedente p
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN qbx.PessoaJuridica j ON j.Pessoa_Id = e.Pessoa_Id
WHERE p.Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES'
  AND NOT EXISTS (SELECT 1 FROM qbx.PoderConcedenteEmpresa x WHERE x.PoderConcedente_Id = p.Id AND x.PessoaEmpresa_Id = e.Id);

INSERT INTO qbx.TipoAdicionalTarifa (Descricao, Seguro)
SELECT v.Descricao, v.Seguro
FROM (SELECT 'SEGURO FACULTATIVO' AS Descricao, 1 AS Seguro UNION ALL SELECT 'SERVIÇO DE BORDO', 0) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoAdicionalTarifa t WHERE t.Descricao = v.Descricao);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuCadastro' AS ObjName UNION ALL SELECT 'mnicdPoderConcedente'
            UNION ALL SELECT 'mnicdTipodeAdicionalTarifa') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The fares of the demo line 00100 under the federal regulator, which charges ICMS, rounds fares to
-- one decimal and takes 0.0882 of a plaza's value per axle (3 axles over 34 seats) as the
-- passenger's toll: the coefficients of its two validities for both vehicle types and floor types,
-- with their minimum fares; manual fares for the whole line and for Curitiba - Florianópolis; an
-- on-board service add-on to Florianópolis; its insurance by kilometres; the boarding fees of the
-- Ponta Grossa bus station.
UPDATE qbx.PoderConcedente SET IncideICMS = 1, Arredonda = 1, PedagioIndice = 0.0882
 WHERE Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES' AND PedagioIndice = 0;

UPDATE qbx.VigenciaTarifa v
  JOIN qbx.PoderConcedente p ON p.Id = v.PoderConcedente_Id AND p.Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES'
   SET v.TarifaMinima = IF(v.VigenciaTarifaData = '2025-01-01', 8.0000, 9.0000)
 WHERE v.VigenciaTarifaData IN ('2025-01-01', '2026-01-01') AND v.TarifaMinima = 0;

INSERT INTO qbx.CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id, PisoPoderConcedente_Id, Valor)
SELECT vt.Id, vp.Id, pp.Id, c.Valor
FROM (SELECT DATE('2025-01-01') AS Data, '03' AS Categoria, 'ASFALTO' AS Piso, 0.180000 AS Valor
      UNION ALL SELECT '2025-01-01', '03', 'TERRA', 0.250000
      UNION ALL SELECT '2025-01-01', '05', 'ASFALTO', 0.260000
      UNION ALL SELECT '2025-01-01', '05', 'TERRA', 0.360000
      UNION ALL SELECT '2026-01-01', '03', 'ASFALTO', 0.195000
      UNION ALL SELECT '2026-01-01', '03', 'TERRA', 0.270000
      UNION ALL SELECT '2026-01-01', '05', 'ASFALTO', 0.280000
      UNION ALL SELECT '2026-01-01', '05', 'TERRA', 0.390000) AS c
JOIN qbx.PoderConcedente p ON p.Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES'
JOIN qbx.VigenciaTarifa vt ON vt.PoderConcedente_Id = p.Id AND vt.VigenciaTarifaData = c.Data
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = c.Categoria
JOIN qbx.VeiculoPoderConcedente vp ON vp.PoderConcedente_Id = p.Id AND vp.TipoVeiculo_Id = t.Id
JOIN qbx.TipoPiso tp ON tp.Descricao = c.Piso
JOIN qbx.PisoPoderConcedente pp ON pp.PoderConcedente_Id = p.Id AND pp.TipoPiso_Id = tp.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.CoeficienteTarifario x
                  WHERE x.VigenciaTarifa_Id = vt.Id AND x.VeiculoPoderConcedente_Id = vp.Id AND x.PisoPoderConcedente_Id = pp.Id)
ORDER BY c.Data, c.Categoria, c.Piso;

INSERT INTO qbx.TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda, ValorVolta,
                              ValorIdaReferencial, ValorVoltaReferencial)
SELECT vt.Id, px.Id, i.Id, m.Ida, m.Volta, m.IdaRef, m.VoltaRef
FROM (SELECT '0010' AS Inicial, '0017' AS Final, '03' AS Categoria, 135.9000 AS Ida, 129.9000 AS Volta,
             140.0000 AS IdaRef, 135.0000 AS VoltaRef
      UNION ALL SELECT '0010', '0017', '05', 189.9000, 179.9000, 195.0000, 185.0000
      UNION ALL SELECT '0011', '0017', '05', 160.0000, 160.0000, 165.0000, 165.0000) AS m
JOIN qbx.Linha l ON l.Codigo = '00100'
JOIN qbx.VigenciaTarifa vt ON vt.PoderConcedente_Id = l.PoderConcedente_Id AND vt.VigenciaTarifaData = '2026-01-01'
JOIN qbx.Seccionamento a ON a.Codigo = m.Inicial
JOIN qbx.Seccionamento b ON b.Codigo = m.Final
JOIN qbx.ItinerarioLinha i ON i.Linha_Id = l.Id AND i.SeccionamentoInicial_Id = a.Id AND i.SeccionamentoFinal_Id = b.Id
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = m.Categoria
JOIN qbx.VeiculoPoderConcedente vp ON vp.PoderConcedente_Id = l.PoderConcedente_Id AND vp.TipoVeiculo_Id = t.Id
JOIN qbx.PrefixoLinha px ON px.Linha_Id = l.Id AND px.VeiculoPoderConcedente_Id = vp.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.TarifaManual x
                  WHERE x.VigenciaTarifa_Id = vt.Id AND x.PrefixoLinha_Id = px.Id AND x.ItinerarioLinha_Id = i.Id)
ORDER BY m.Inicial, m.Categoria;

-- The manual fares of 2025 on the same itineraries, from which "Gerar" of "Tarifa manual" raises
-- the 2026 ones; "Precificação › Tarifa manual" for the demo profile and the administrator.
INSERT INTO qbx.TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda, ValorVolta,
                              ValorIdaReferencial, ValorVoltaReferencial)
SELECT vt.Id, px.Id, i.Id, m.Ida, m.Volta, m.IdaRef, m.VoltaRef
FROM (SELECT '0010' AS Inicial, '0017' AS Final, '03' AS Categoria, 125.0000 AS Ida, 119.9000 AS Volta,
             130.0000 AS IdaRef, 125.0000 AS VoltaRef
      UNION ALL SELECT '0011', '0017', '03', 98.5000, NULL, 102.0000, NULL) AS m
JOIN qbx.Linha l ON l.Codigo = '00100'
JOIN qbx.VigenciaTarifa vt ON vt.PoderConcedente_Id = l.PoderConcedente_Id AND vt.VigenciaTarifaData = '2025-01-01'
JOIN qbx.Seccionamento a ON a.Codigo = m.Inicial
JOIN qbx.Seccionamento b ON b.Codigo = m.Final
JOIN qbx.ItinerarioLinha i ON i.Linha_Id = l.Id AND i.SeccionamentoInicial_Id = a.Id AND i.SeccionamentoFinal_Id = b.Id
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = m.Categoria
JOIN qbx.VeiculoPoderConcedente vp ON vp.PoderConcedente_Id = l.PoderConcedente_Id AND vp.TipoVeiculo_Id = t.Id
JOIN qbx.PrefixoLinha px ON px.Linha_Id = l.Id AND px.VeiculoPoderConcedente_Id = vp.Id
WHERE NOT EXISTS (SELECT 1 FROM qbx.TarifaManual x
                  WHERE x.VigenciaTarifa_Id = vt.Id AND x.PrefixoLinha_Id = px.Id AND x.ItinerarioLinha_Id = i.Id)
ORDER BY m.Inicial;

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucdTarifas' AS ObjName UNION ALL SELECT 'mnicdAlteraoManual') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

INSERT INTO qbx.TipoAdicionalTarifa (Descricao, Seguro)
SELECT 'SERVIÇO DE BORDO', 0
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoAdicionalTarifa WHERE Descricao = 'SERVIÇO DE BORDO');

INSERT INTO qbx.AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Valor, Ida, Volta)
SELECT vt.Id, i.Id, ta.Id, 2.5000, 1, 0
FROM qbx.Linha l
JOIN qbx.ItinerarioLinha i ON i.Linha_Id = l.Id
JOIN qbx.Seccionamento s ON s.Id = i.SeccionamentoFinal_Id AND s.Codigo = '0017'
JOIN qbx.VigenciaTarifa vt ON vt.PoderConcedente_Id = l.PoderConcedente_Id AND vt.VigenciaTarifaData = '2026-01-01'
JOIN qbx.TipoAdicionalTarifa ta ON ta.Descricao = 'SERVIÇO DE BORDO'
WHERE l.Codigo = '00100'
  AND NOT EXISTS (SELECT 1 FROM qbx.AdicionalTarifa x
                  WHERE x.ItinerarioLinha_Id = i.Id AND x.VigenciaTarifa_Id = vt.Id AND x.TipoAdicionalTarifa_Id = ta.Id)
ORDER BY i.Position;

INSERT INTO qbx.SeguroPoderConcedente (PoderConcedente_Id, Km, Valor)
SELECT p.Id, v.Km, v.Valor
FROM (SELECT 150 AS Km, 1.1000 AS Valor UNION ALL SELECT 300, 1.9000 UNION ALL SELECT 500, 2.8000) AS v
JOIN qbx.PoderConcedente p ON p.Descricao = 'AGÊNCIA NACIONAL DE TRANSPORTES TERRESTRES'
WHERE NOT EXISTS (SELECT 1 FROM qbx.SeguroPoderConcedente x WHERE x.PoderConcedente_Id = p.Id AND x.Km = v.Km)
ORDER BY v.Km;

-- Up to 100 km and beyond, from 2025 and from 2026.
INSERT INTO qbx.TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa, TrechoTipo)
SELECT s.Id, v.Km, v.Valor, v.Data, 'Ambos'
FROM (SELECT DATE('2025-01-01') AS Data, 100 AS Km, 4.2000 AS Valor
      UNION ALL SELECT '2025-01-01', 9999, 5.6000
      UNION ALL SELECT '2026-01-01', 100, 4.5000
      UNION ALL SELECT '2026-01-01', 9999, 6.0000) AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TaxaEmbarque x WHERE x.Seccionamento_Id = s.Id AND x.VigenciaTarifa = v.Data AND x.Km = v.Km)
ORDER BY v.Data, v.Km;

-- A group of the demo company's double-deck coaches.
INSERT INTO qbx.GrupoVeiculo (Descricao)
SELECT 'FROTA DOUBLE DECK' WHERE NOT EXISTS (SELECT 1 FROM qbx.GrupoVeiculo WHERE Descricao = 'FROTA DOUBLE DECK');

INSERT INTO qbx.GrupoVeiculoItem (GrupoVeiculo_Id, Veiculo_Id)
SELECT g.Id, v.Id
FROM qbx.GrupoVeiculo g
JOIN qbx.Veiculo v ON v.Codigo IN (1001, 1002)
    AND v.Pessoa_Id_Empresa = (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001')
WHERE g.Descricao = 'FROTA DOUBLE DECK'
  AND NOT EXISTS (SELECT 1 FROM qbx.GrupoVeiculoItem x WHERE x.GrupoVeiculo_Id = g.Id AND x.Veiculo_Id = v.Id)
ORDER BY v.Codigo;

-- "Tarifa por coeficiente" of the pricing menu for the demo profile and the administrator: the
-- federal regulator's validities of 2025 and 2026 with their coefficients and add-ons are its rows.
INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucdTarifas' AS ObjName UNION ALL SELECT 'mnicdCoeficienteTarifario') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- Two fare classes: the current season on line 00100, confirmed, in force from a month ago for
-- three months; the next season on Curitiba - Florianópolis right after it, still pending, so that
-- it can be confirmed. "Precificação › Classe tarifária", "Operacional › Consultar
-- Recursos das linhas" and "Relatórios › Outros › Relatórios › Relatório de classes tarifárias"
-- for the demo profile and the administrator.
INSERT INTO qbx.ClasseTarifaria (DataHoraRegistro, TipoTrecho, Descricao, Confirmado, PercentualLight,
                                 PercentualStandard, PercentualPremium, DataVigenciaInicial, DataVigenciaFinal)
SELECT NOW(), 'Federal', v.Descricao, v.Confirmado, v.Light, v.Standard, v.Premium,
       DATE_ADD(CURRENT_DATE, INTERVAL v.Inicio DAY), DATE_ADD(CURRENT_DATE, INTERVAL v.Fim DAY)
FROM (SELECT 'TEMPORADA ATUAL' AS Descricao, 1 AS Confirmado, 5.0000 AS Light, 10.0000 AS Standard,
             20.0000 AS Premium, -30 AS Inicio, 60 AS Fim
      UNION ALL SELECT 'PRÓXIMA TEMPORADA', 0, 3.0000, 8.0000, 15.0000, 61, 120) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.ClasseTarifaria c WHERE c.Descricao = v.Descricao);

-- Each class shows its line on the "Linha" page: the next season's on the same line as its stretch.
INSERT INTO qbx.ClasseTarifariaLinha (ClasseTarifaria_Id, Linha_Id)
SELECT c.Id, l.Id
FROM qbx.ClasseTarifaria c
JOIN qbx.Linha l ON l.Codigo = '00100'
WHERE c.Descricao IN ('TEMPORADA ATUAL', 'PRÓXIMA TEMPORADA')
  AND NOT EXISTS (SELECT 1 FROM qbx.ClasseTarifariaLinha x WHERE x.ClasseTarifaria_Id = c.Id AND x.Linha_Id = l.Id);

INSERT INTO qbx.ClasseTarifariaItinerario (ClasseTarifaria_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)
SELECT c.Id, a.Id, b.Id
FROM qbx.ClasseTarifaria c
JOIN qbx.Seccionamento a ON a.Codigo = '0011'
JOIN qbx.Seccionamento b ON b.Codigo = '0017'
WHERE c.Descricao = 'PRÓXIMA TEMPORADA'
  AND NOT EXISTS (SELECT 1 FROM qbx.ClasseTarifariaItinerario x WHERE x.ClasseTarifaria_Id = c.Id);

INSERT INTO qbx.ClasseTarifariaSituacao (ClasseTarifaria_Id, Usuario_Id, Obs)
SELECT c.Id, (SELECT MIN(u.IdUser) FROM qbx.Usuarios u WHERE u.Login = 'Admin'), 'Confirmado'
FROM qbx.ClasseTarifaria c
WHERE c.Descricao = 'TEMPORADA ATUAL'
  AND NOT EXISTS (SELECT 1 FROM qbx.ClasseTarifariaSituacao s WHERE s.ClasseTarifaria_Id = c.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnucdTarifas' AS ObjName UNION ALL SELECT 'mniClasseTarifaria'
            UNION ALL SELECT 'mnicdTrafego' UNION ALL SELECT 'mniConsRecursosLinhas'
            UNION ALL SELECT 'mniVDQ' UNION ALL SELECT 'mniRelClasseTarifaria') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The fare reports on the demo line: an approved contract of requisitioned tickets of the tourism
-- client of Morretes, approved by Maria, for the tourism agencies' fare report; an effective
-- discount of 10 % on the sleeper seats of line 00100, which the synthetic and analytic list and
-- the computed table take off the full fare; "Relatórios › Outros › Relatórios" with both fare lists
-- for the demo profile and the administrator.
INSERT INTO qbx.Contrato (Numero, Pessoa_Id_Empresa, Pessoa_Id_Cliente, Seccionamento_Id_Responsavel, TipoContrato,
                          StatusContrato, Emissao, ValidoAte, AprovadoEm, Usuario_id_AprovadoPor)
SELECT '2026001', (SELECT MIN(e.Pessoa_Id) FROM qbx.PessoaEmpresa e WHERE e.Codigo = '00001'),
       (SELECT MIN(p.Id) FROM qbx.Pessoa p WHERE p.Nome = 'TURISMO SERRA DO MAR LTDA.'),
       (SELECT MIN(s.Id) FROM qbx.Seccionamento s WHERE s.Codigo = '0018'), 'Passagem Requisitada', 'Aprovado',
       '2026-01-05', '2026-12-31', '2026-01-06 10:00:00', 3
WHERE NOT EXISTS (SELECT 1 FROM qbx.Contrato WHERE Numero = '2026001');

INSERT INTO qbx.Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem)
SELECT 'LEITO PROMOCIONAL', 10.0000, 'Efetivo', 1, 'Cheia', 'PROMOÇÃO LEITO'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Desconto WHERE Descricao = 'LEITO PROMOCIONAL');

INSERT INTO qbx.DescontoLinha (Desconto_Id, Linha_Id)
SELECT d.Id, l.Id
FROM qbx.Desconto d
JOIN qbx.Linha l ON l.Codigo = '00100'
WHERE d.Descricao = 'LEITO PROMOCIONAL'
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoLinha x WHERE x.Desconto_Id = d.Id);

INSERT INTO qbx.DescontoCategoria (Desconto_Id, TipoVeiculo_Id)
SELECT d.Id, t.Id
FROM qbx.Desconto d
JOIN qbx.TipoVeiculo t ON t.CategoriaZVD = '05'
WHERE d.Descricao = 'LEITO PROMOCIONAL'
  AND NOT EXISTS (SELECT 1 FROM qbx.DescontoCategoria x WHERE x.Desconto_Id = d.Id);

-- A confirmed rule counts only on the sale dates of a frequency with a period: every day, from the
-- start of 2025 on, with no end.
SET @desconto = (SELECT MIN(Id) FROM qbx.Desconto WHERE Descricao = 'LEITO PROMOCIONAL');
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'IGNORAR'
WHERE @desconto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoFrequencia WHERE Desconto_Id = @desconto);
INSERT INTO qbx.DescontoFrequencia (Desconto_Id, Frequencia_Id)
SELECT @desconto, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @desconto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.DescontoFrequencia WHERE Desconto_Id = @desconto);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', 'DEMO LEITO PROMOCIONAL'
WHERE EXISTS (SELECT 1 FROM qbx.DescontoFrequencia f WHERE f.Desconto_Id = @desconto
                 AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id));
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, (SELECT MAX(Id) FROM qbx.Vigencia WHERE ObsInicial = 'DEMO LEITO PROMOCIONAL')
FROM qbx.DescontoFrequencia f
WHERE f.Desconto_Id = @desconto
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);
UPDATE qbx.Vigencia SET ObsInicial = 'PROMOÇÃO DO LEITO' WHERE ObsInicial = 'DEMO LEITO PROMOCIONAL';

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniTarifaSinteticoAnalitico'
            UNION ALL SELECT 'mniConsTabelaTarifa') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The address "Precificação › Tarifa dinâmica - Própria" sends the user to: the operator's own
-- dynamic-pricing site, outside the program.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'URLPrecificacaoPropriaDorvale', 'https://precificacao.operador-demo.com.br', 'Endereço da tarifa dinâmica própria'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'URLPrecificacaoPropriaDorvale');
