-- The fiscal registries of the demo operator: the BP-e codes of its ticket types, the centralising
-- CNPJ and ICMS base of its states, the issuer of company 00001 with a state rule for Paraná, an
-- agency rule at Joinville and Morretes as an exception, an on-board series release of line 00100,
-- an open requisitioned ALP at Ponta Grossa for the contingency attendance, an NFS-e company with
-- its address and the test client of the test NFS-e; and the screens' menu items for the demo
-- profile and the administrator.

-- Ticket types with their BP-e codes: the normal ticket, the elderly and the student.
INSERT INTO qbx.TipoBilhete (Codigo, Descricao, CSTBPe, TipoDescontoBPe, DescricaoDescontoBPe, TipoOperacaoBPe,
                             Intransferivel)
SELECT v.Codigo, v.Descricao, v.CST, v.Desconto, v.DescricaoDesconto, '1', 1
FROM (SELECT '11' AS Codigo, 'IDOSO' AS Descricao, '40' AS CST, '02' AS Desconto, 'Idoso' AS DescricaoDesconto
      UNION ALL SELECT '12', 'ESTUDANTE', '00', '05', 'Estudante') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TipoBilhete t WHERE t.Codigo = v.Codigo);
UPDATE qbx.TipoBilhete SET CSTBPe = '00', TipoOperacaoBPe = '1' WHERE Codigo = '00' AND CSTBPe IS NULL;

-- Paraná's BP-e centralised under the head office's CNPJ.
INSERT INTO qbx.CNPJCentralizador (UF_Id, PessoaJuridica_Id, PessoaEmpresa_Id)
SELECT u.Id, j.Id, e.Id
FROM qbx.UF u
JOIN qbx.PessoaEmpresa e ON e.Codigo = '00001'
JOIN qbx.PessoaJuridica j ON j.Pessoa_Id = e.Pessoa_Id
WHERE u.Sigla = 'PR'
  AND NOT EXISTS (SELECT 1 FROM qbx.CNPJCentralizador c WHERE c.UF_Id = u.Id AND c.PessoaEmpresa_Id = e.Id);

-- The ICMS base: in Paraná fare, boarding fee and toll; in Santa Catarina fare and insurance.
INSERT INTO qbx.UFBaseICMS (UF_Id, eTarifa, eTaxaEmbarque, eSeguro, ePedagio, eBalsa)
SELECT u.Id, 1, IF(u.Sigla = 'PR', 1, 0), IF(u.Sigla = 'SC', 1, 0), IF(u.Sigla = 'PR', 1, 0), 0
FROM qbx.UF u
WHERE u.Sigla IN ('PR', 'SC')
  AND NOT EXISTS (SELECT 1 FROM qbx.UFBaseICMS b WHERE b.UF_Id = u.Id);

-- The issuer of company 00001 (db/demo/10-sales.sql) completed, with its rules: Paraná by state,
-- Joinville by agency, and Morretes, in Paraná, that may not emit for it.
UPDATE qbx.BPeEmpresa
   SET CNPJ = '48.271.369/0001-65', InscricaoEstadual = '9012345678', InscricaoMunicipal = '0123456-7',
       Logradouro = 'RUA BALDUÍNO TAQUES', Numero = 1200, Bairro = 'CENTRO', CEP = '84010050', CRT = 3,
       CNAE = 4922101
 WHERE Codigo = '00001' AND Logradouro IS NULL;
INSERT INTO qbx.BPeEmpresaUF (UF_Id, BPeEmpresa_Id)
SELECT u.Id, b.Id FROM qbx.BPeEmpresa b JOIN qbx.UF u ON u.Sigla = 'PR'
WHERE b.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaUF r WHERE r.UF_Id = u.Id AND r.BPeEmpresa_Id = b.Id);
INSERT INTO qbx.SeccionamentoBPeEmpresa (Seccionamento_Id, BPeEmpresa_Id)
SELECT s.Id, b.Id FROM qbx.BPeEmpresa b JOIN qbx.Seccionamento s ON s.Codigo = '0014'
WHERE b.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.SeccionamentoBPeEmpresa r WHERE r.Seccionamento_Id = s.Id AND r.BPeEmpresa_Id = b.Id);
INSERT INTO qbx.BPeEmpresaSeccionamentoExcecao (BPeEmpresa_Id, Seccionamento_Id)
SELECT b.Id, s.Id FROM qbx.BPeEmpresa b JOIN qbx.Seccionamento s ON s.Codigo = '0012'
WHERE b.Codigo = '00001'
  AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaSeccionamentoExcecao x
                  WHERE x.BPeEmpresa_Id = b.Id AND x.Seccionamento_Id = s.Id);

-- The on-board application's series 900 to 910 on line 00100 under the head office's CNPJ, two of
-- them in use.
INSERT INTO Embarcado.ParamSerieEmbarcadoCNPJ (CNPJ)
SELECT '48271369000165' WHERE NOT EXISTS (SELECT 1 FROM Embarcado.ParamSerieEmbarcadoCNPJ WHERE CNPJ = '48271369000165');
INSERT INTO Embarcado.ParamSerieEmbarcado (CNPJ_Id, CodigoLinha, SerieInicial, SerieFinal, UF_Id, DataCriacao)
SELECT c.Id, '00100', 900, 910, (SELECT Id FROM qbx.UF WHERE Sigla = 'PR'), NOW()
FROM Embarcado.ParamSerieEmbarcadoCNPJ c
WHERE c.CNPJ = '48271369000165'
  AND NOT EXISTS (SELECT 1 FROM Embarcado.ParamSerieEmbarcado p WHERE p.CNPJ_Id = c.Id AND p.CodigoLinha = '00100');
INSERT INTO Embarcado.ParamSerieEmbarcadoItens (CNPJ_Id, Serie, UltimoNumero, DataLiberacao)
SELECT c.Id, v.Serie, v.Ultimo, NOW()
FROM Embarcado.ParamSerieEmbarcadoCNPJ c
JOIN (SELECT 900 AS Serie, 1342 AS Ultimo UNION ALL SELECT 901, 87) AS v
WHERE c.CNPJ = '48271369000165'
  AND NOT EXISTS (SELECT 1 FROM Embarcado.ParamSerieEmbarcadoItens i WHERE i.CNPJ_Id = c.Id AND i.Serie = v.Serie);

-- A requisitioned ALP of Ponta Grossa valid for thirty days: two tickets to Joinville for the
-- contingency attendance ("BPe contingência" › "Atendimento de ALP" at 0010).
INSERT INTO qbx.Alp (Tipo, Emissor, Informatizada, Confirmada, Numero, DataOperacao, DataRegistro, HoraRegistro,
                     DataValidade, Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino,
                     Pessoa_Id_Cliente, Pessoa_Nome_Destino, ValorDinheiro, ValorDespesa, ValorDesconto, Obs)
SELECT 'Requisitada', 'Dorvale', 1, 1,
       (SELECT IFNULL(MAX(n.Numero), 0) + 1 FROM qbx.Alp n WHERE n.Tipo = 'Requisitada'),
       CURRENT_DATE, CURRENT_DATE, '08:30:00', DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'), (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       (SELECT MIN(c.Pessoa_Id) FROM qbx.PessoaFisica c WHERE c.CPF = '528.193.746-46'), 'JOÃO CARLOS PEREIRA', 0, 0, 0,
       'Requisição de viagem a Joinville para o atendimento em contingência.'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Alp a WHERE a.Obs = 'Requisição de viagem a Joinville para o atendimento em contingência.');
INSERT INTO qbx.AlpPassagem (ALP_Id, Quantidade, Seccionamento_Id_Origem, Seccionamento_Id_Destino, Tarifa, Seguro,
                             TaxaEmbarque)
SELECT a.Id, 2, (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0010'),
       (SELECT Id FROM qbx.Seccionamento WHERE Codigo = '0014'), 132.80, 2.90, 6.00
FROM qbx.Alp a
WHERE a.Obs = 'Requisição de viagem a Joinville para o atendimento em contingência.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagem p WHERE p.ALP_Id = a.Id);
INSERT INTO qbx.AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque)
SELECT p.Id, p.Seccionamento_Id_Origem, p.Seccionamento_Id_Destino
FROM qbx.AlpPassagem p JOIN qbx.Alp a ON a.Id = p.ALP_Id
WHERE a.Obs = 'Requisição de viagem a Joinville para o atendimento em contingência.'
  AND NOT EXISTS (SELECT 1 FROM qbx.AlpPassagemRecurso r WHERE r.AlpPassagem_Id = p.Id);

-- The head office as an NFS-e issuing company, with its address, state and RPS series; scripts/run
-- writes the service's address and authorization, and the service's stand-in registers it.
INSERT INTO qbx.NFSeEmpresa (CNPJ, IE, IM, RazaoSocial, NomeFantasia, Telefone, EMail, EmpresaAgenciadora_Codigo,
                             CNAE, Servico_Codigo, Servico_Descricao, AliquotaISS, ItemListaServico,
                             RegimeEspecialTributacao, eOptanteSimplesNacional, eIncentivadorCultural, eRPS,
                             DataHoraRegistro)
SELECT '48.271.369/0001-65', '9012345678', '0123456-7', 'VIAÇÃO ZORIDIRUVI LTDA.', 'ZORIDIRUVI TURISMO',
       '(42) 3222-1010', 'fiscal@zoridiruvi.com.br', '00001', '7911200', '0901',
       'Agenciamento de passagens e serviços de turismo', 2.5, '9.01', '-', 0, 0, 1, NOW()
WHERE NOT EXISTS (SELECT 1 FROM qbx.NFSeEmpresa WHERE CNPJ = '48.271.369/0001-65');
INSERT INTO qbx.NFSeEmpresaEndereco (NFSeEmpresa_Id, Localidade_Id, Logradouro, Bairro, Complemento, Numero, CEP)
SELECT e.Id, (SELECT MIN(l.Id) FROM qbx.Localidade l WHERE l.CodigoIBGE = '4119905'), 'RUA BALDUÍNO TAQUES', 'CENTRO',
       'SALA 3', 1200, '84.010-050'
FROM qbx.NFSeEmpresa e
WHERE e.CNPJ = '48.271.369/0001-65' AND NOT EXISTS (SELECT 1 FROM qbx.NFSeEmpresaEndereco x WHERE x.NFSeEmpresa_Id = e.Id);
INSERT INTO qbx.NFSeEmpresaUF (NFSeEmpresa_Id, UF_Id)
SELECT e.Id, u.Id FROM qbx.NFSeEmpresa e JOIN qbx.UF u ON u.Sigla = 'PR'
WHERE e.CNPJ = '48.271.369/0001-65' AND NOT EXISTS (SELECT 1 FROM qbx.NFSeEmpresaUF x WHERE x.NFSeEmpresa_Id = e.Id);
INSERT INTO qbx.NfseEmpresaRPS (NFSeEmpresa_Id, RPSSerie, RPSNumero)
SELECT e.Id, 1, 1 FROM qbx.NFSeEmpresa e
WHERE e.CNPJ = '48.271.369/0001-65' AND NOT EXISTS (SELECT 1 FROM qbx.NfseEmpresaRPS x WHERE x.NFSeEmpresa_Id = e.Id);

-- The client a test NFS-e is made out to.
INSERT INTO qbx.Parametro (Nome, Valor, Descricao)
SELECT 'NFSeClienteTeste',
       '{"nome": "CLIENTE DE HOMOLOGAÇÃO", "email": "homologacao@zoridiruvi.com.br", "cpfCnpj": "528.193.746-46", "telefone": "(42) 3222-1010", "endereco": {"pais": "Brasil", "uf": "PR", "cidade": "Ponta Grossa", "logradouro": "RUA BALDUÍNO TAQUES", "numero": "1200", "complemento": "", "bairro": "CENTRO", "cep": "84010050"}}',
       'Cliente da NFS-e de teste do cadastro de empresas de NFS-e (objeto JSON)'
WHERE NOT EXISTS (SELECT 1 FROM qbx.Parametro WHERE Nome = 'NFSeClienteTeste');

-- Two direct-emission rules of the BP-e: a confirmed one emitting at once the normal and elderly
-- tickets sold at Curitiba's bus station and Joinville on line 00100, every day from 2025, and a
-- pending one emitting an hour before boarding at Ponta Grossa on weekends.
INSERT INTO qbx.ConfigEmitirBPe (Descricao, VigenciaHoraInicial, VigenciaHoraFinal, TempoEmissaoAntesEmbarque,
                                 Confirmado)
SELECT v.Descricao, v.Inicio, v.Fim, v.Tempo, v.Confirmado
FROM (SELECT 'EMISSÃO DIRETA NAS RODOVIÁRIAS DA LINHA 00100' AS Descricao, '06:00:00' AS Inicio, '22:00:00' AS Fim,
             0 AS Tempo, 1 AS Confirmado
      UNION ALL SELECT 'EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA', '00:00:00', '00:00:00', 60, 0) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPe c WHERE c.Descricao = v.Descricao);
SET @direta = (SELECT MIN(Id) FROM qbx.ConfigEmitirBPe WHERE Descricao = 'EMISSÃO DIRETA NAS RODOVIÁRIAS DA LINHA 00100');
SET @embarque = (SELECT MIN(Id) FROM qbx.ConfigEmitirBPe WHERE Descricao = 'EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA');
INSERT INTO qbx.ConfigEmitirBPeTipoBilhete (ConfigEmitirBPe_Id, TipoBilhete_Id, Classificacao, DataHoraRegistro)
SELECT @direta, t.Id, IF(t.Codigo = '00', 'Normal', 'Gratuito'), '2025-01-02 09:00:00'
FROM qbx.TipoBilhete t WHERE t.Codigo IN ('00', '11')
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeTipoBilhete x WHERE x.ConfigEmitirBPe_Id = @direta);
INSERT INTO qbx.ConfigEmitirBPeSeccionamento (ConfigEmitirBPe_Id, Seccionamento_Id)
SELECT @direta, s.Id FROM qbx.Seccionamento s WHERE s.Codigo IN ('0011', '0014')
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeSeccionamento x WHERE x.ConfigEmitirBPe_Id = @direta);
INSERT INTO qbx.ConfigEmitirBPeLinha (ConfigEmitirBPe_Id, Linha_Id)
SELECT @direta, l.Id FROM qbx.Linha l WHERE l.Codigo = '00100'
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeLinha x WHERE x.ConfigEmitirBPe_Id = @direta);
INSERT INTO qbx.ConfigEmitirBPeEmbarque (ConfigEmitirBPe_Id, Seccionamento_Id)
SELECT @embarque, s.Id FROM qbx.Seccionamento s WHERE s.Codigo = '0010'
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeEmbarque x WHERE x.ConfigEmitirBPe_Id = @embarque);
INSERT INTO qbx.ConfigEmitirBPeHorario (ConfigEmitirBPe_Id, Horario_Id)
SELECT @embarque, MIN(h.Id) FROM qbx.Horario h JOIN qbx.Linha l ON l.Id = h.Linha_Id
WHERE l.Codigo = '00100' AND h.HoraSaida = '07:00:00'
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeHorario x WHERE x.ConfigEmitirBPe_Id = @embarque)
HAVING MIN(h.Id) IS NOT NULL;
-- Their frequencies, each with an open period from 2025.
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 1, 1, 1, 1, 1, 1, 'IGNORAR'
WHERE @direta IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeFrequencia WHERE ConfigEmitirBPe_Id = @direta);
INSERT INTO qbx.ConfigEmitirBPeFrequencia (ConfigEmitirBPe_Id, Frequencia_Id)
SELECT @direta, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @direta IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeFrequencia WHERE ConfigEmitirBPe_Id = @direta);
INSERT INTO qbx.Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)
SELECT 1, 0, 0, 0, 0, 0, 1, 'INCLUIR'
WHERE @embarque IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeFrequencia WHERE ConfigEmitirBPe_Id = @embarque);
INSERT INTO qbx.ConfigEmitirBPeFrequencia (ConfigEmitirBPe_Id, Frequencia_Id)
SELECT @embarque, (SELECT MAX(Id) FROM qbx.Frequencia)
WHERE @embarque IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeFrequencia WHERE ConfigEmitirBPe_Id = @embarque);
INSERT INTO qbx.Vigencia (DataInicial, ObsInicial)
SELECT '2025-01-01', CONCAT('EMISSÃO DIRETA ', f.ConfigEmitirBPe_Id)
FROM qbx.ConfigEmitirBPeFrequencia f
WHERE f.ConfigEmitirBPe_Id IN (@direta, @embarque)
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia v WHERE v.Frequencia_Id = f.Frequencia_Id);
INSERT INTO qbx.FrequenciaVigencia (Frequencia_Id, Vigencia_Id)
SELECT f.Frequencia_Id, v.Id
FROM qbx.ConfigEmitirBPeFrequencia f
JOIN qbx.Vigencia v ON v.ObsInicial = CONCAT('EMISSÃO DIRETA ', f.ConfigEmitirBPe_Id)
WHERE f.ConfigEmitirBPe_Id IN (@direta, @embarque)
  AND NOT EXISTS (SELECT 1 FROM qbx.FrequenciaVigencia x WHERE x.Frequencia_Id = f.Frequencia_Id);
UPDATE qbx.Vigencia SET ObsInicial = 'INÍCIO DA EMISSÃO DIRETA' WHERE ObsInicial LIKE 'EMISSÃO DIRETA %';
INSERT INTO qbx.ConfigEmitirBPeSituacao (ConfigEmitirBPe_Id, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id,
                                         DataHoraRegistro)
SELECT s.Regra, 'Normal', s.Obs, s.Dia, s.Hora, (SELECT MIN(IdUser) FROM qbx.Usuarios), TIMESTAMP(s.Dia, s.Hora)
FROM (SELECT @direta AS Regra, 'Sistema' AS Obs, '2025-01-02' AS Dia, '09:00:00' AS Hora
      UNION ALL SELECT @direta, 'Confirmou registro', '2025-01-02', '09:20:00'
      UNION ALL SELECT @embarque, 'Sistema', '2025-01-03', '14:00:00') AS s
WHERE s.Regra IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.ConfigEmitirBPeSituacao x WHERE x.ConfigEmitirBPe_Id = s.Regra);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mnuCadastro' AS ObjName UNION ALL SELECT 'mniCadastroTipoBilhete'
            UNION ALL SELECT 'mniCadTipoServicoANTT' UNION ALL SELECT 'mniCadTipoServicoBPe'
            UNION ALL SELECT 'minUFBaseICMS' UNION ALL SELECT 'mniCadEmpresasBPe'
            UNION ALL SELECT 'mniConfigEmissaoBPePorEmpresa' UNION ALL SELECT 'mniConfigEmitirBPe' UNION ALL SELECT 'mnuCadastroSerie'
            UNION ALL SELECT 'mniCadEmpresaNFSe') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);

-- The BP-e store of the demo month (November 2026) for the head office's issuer in Paraná, series
-- 1: authorised documents, one without boarding, a seat change with CST 20, a substitution, two
-- cancellations (one of a document of October), numbers 9 and 10 never used, and a rejected
-- cancellation retry; each tied to a legacy BP-e ticket of line 00100 and its sale item.
INSERT INTO BPe.UF (CodigoIBGE, Sigla)
SELECT v.C, v.S FROM (SELECT '12' AS C, 'AC' AS S UNION ALL SELECT '27', 'AL' UNION ALL SELECT '16', 'AP'
      UNION ALL SELECT '13', 'AM' UNION ALL SELECT '29', 'BA' UNION ALL SELECT '23', 'CE' UNION ALL SELECT '53', 'DF'
      UNION ALL SELECT '32', 'ES' UNION ALL SELECT '52', 'GO' UNION ALL SELECT '21', 'MA' UNION ALL SELECT '51', 'MT'
      UNION ALL SELECT '50', 'MS' UNION ALL SELECT '31', 'MG' UNION ALL SELECT '15', 'PA' UNION ALL SELECT '25', 'PB'
      UNION ALL SELECT '41', 'PR' UNION ALL SELECT '26', 'PE' UNION ALL SELECT '22', 'PI' UNION ALL SELECT '33', 'RJ'
      UNION ALL SELECT '24', 'RN' UNION ALL SELECT '43', 'RS' UNION ALL SELECT '11', 'RO' UNION ALL SELECT '14', 'RR'
      UNION ALL SELECT '42', 'SC' UNION ALL SELECT '35', 'SP' UNION ALL SELECT '28', 'SE' UNION ALL SELECT '17', 'TO') AS v
WHERE NOT EXISTS (SELECT 1 FROM BPe.UF u WHERE u.CodigoIBGE = v.C);

INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860001', '0010', '00100', '0010', '0011', '0010', '0011', '1', DATE('2026-11-03 08:10'),
       DATE('2026-11-04 07:00'), DATE('2026-11-04 07:00'), TIME('07:00'), 11, '00', '03', 62.40, 'PASSAGEIRO BPE 1', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860001');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86001, 0, p.Id, '41261148271369000165630010000000011000860017', '2026-11-03 08:10:30', 141260000000001
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860001'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86001);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860002', '0010', '00100', '0010', '0017', '0010', '0017', '1', DATE('2026-11-03 09:40'),
       DATE('2026-11-05 07:00'), DATE('2026-11-05 07:00'), TIME('07:00'), 12, '00', '03', 231.70, 'PASSAGEIRO BPE 2', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860002');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86002, 0, p.Id, '41261148271369000165630010000000021000860022', '2026-11-03 09:40:30', 141260000000002
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860002'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86002);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860003', '0010', '00100', '0011', '0017', '0011', '0017', '1', DATE('2026-11-04 10:05'),
       DATE('2026-11-06 07:00'), DATE('2026-11-06 07:00'), TIME('07:00'), 13, '00', '03', 189.90, 'PASSAGEIRO BPE 3', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860003');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86003, 0, p.Id, '41261148271369000165630010000000031000860038', '2026-11-04 10:05:30', 141260000000003
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860003'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86003);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860004', '0010', '00100', '0011', '0014', '0011', '0014', '1', DATE('2026-11-06 11:20'),
       DATE('2026-11-08 08:55'), DATE('2026-11-08 08:55'), TIME('08:55'), 14, '00', '03', 141.70, 'PASSAGEIRO BPE 4', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860004');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86004, 0, p.Id, '41261148271369000165630010000000041000860043', '2026-11-06 11:20:30', 141260000000004
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860004'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86004);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860005', '0010', '00100', '0010', '0011', '0010', '0011', '1', DATE('2026-11-09 14:00'),
       DATE('2026-11-12 07:00'), DATE('2026-11-12 07:00'), TIME('07:00'), 15, '00', '03', 62.40, 'PASSAGEIRO BPE 5', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860005');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86005, 0, p.Id, '41261148271369000165630010000000051000860059', '2026-11-09 14:00:30', 141260000000005
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860005'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86005);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860006', '0010', '00100', '0010', '0011', '0010', '0011', '1', DATE('2026-11-10 15:30'),
       DATE('2026-11-14 07:00'), DATE('2026-11-14 07:00'), TIME('07:00'), 16, '00', '03', 62.40, 'PASSAGEIRO BPE 6', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860006');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86006, 0, p.Id, '41261148271369000165630010000000061000860064', '2026-11-10 15:30:30', 141260000000006
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860006'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86006);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860007', '0010', '00100', '0010', '0017', '0010', '0017', '1', DATE('2026-11-16 09:00'),
       DATE('2026-11-20 07:00'), DATE('2026-11-20 07:00'), TIME('07:00'), 17, '00', '03', 231.70, 'PASSAGEIRO BPE 7', 'C'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860007');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86007, 0, p.Id, '41261148271369000165630010000000071000860070', '2026-11-16 09:00:30', 141260000000007
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860007'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86007);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860008', '0010', '00100', '0011', '0017', '0011', '0017', '1', DATE('2026-10-29 16:45'),
       DATE('2026-11-02 07:00'), DATE('2026-11-02 07:00'), TIME('07:00'), 18, '00', '03', 189.90, 'PASSAGEIRO BPE 8', 'C'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860008');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86008, 0, p.Id, '41261048271369000165630010000000081000860081', '2026-10-29 16:45:30', 141260000000008
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860008'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86008);
INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                           Sentido, Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, NomePass, SitBilh)
SELECT '00001', '00001', '       BPE', '  001', '0000860011', '0010', '00100', '0011', '0014', '0011', '0014', '1', DATE('2026-11-24 10:00'),
       DATE('2026-11-26 08:55'), DATE('2026-11-26 08:55'), TIME('08:55'), 21, '00', '03', 141.70, 'PASSAGEIRO BPE 11', 'N'
WHERE NOT EXISTS (SELECT 1 FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE' AND Serie = '  001'
                  AND Bilhete = '0000860011');
INSERT INTO qbx.VendaItemBPe (Id, Venda_Id, MVDQA50_Id, ChaveAcesso, DataHoraAutorizacao, Protocolo)
SELECT 86011, 0, p.Id, '41261148271369000165630010000000111000860110', '2026-11-24 10:00:30', 141260000000011
FROM RoDaz.MVDQA50 p
WHERE p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860011'
  AND NOT EXISTS (SELECT 1 FROM qbx.VendaItemBPe WHERE Id = 86011);

INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 1, 86001, '7'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000011000860017');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-03 08:10:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000011000860017"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>1</nBP><cBP>00086001</cBP><cDV>7</cDV><dhEmi>2026-11-03T08:10:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4119905</cLocOrig><xLocOrig>PONTA GROSSA</xLocOrig><cLocDest>4106902</cLocDest><xLocDest>CURITIBA</xLocDest><dhEmb>2026-11-04T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>62.40</vBP><vDesconto>0.00</vDesconto><vPgto>62.40</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>62.40</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>62.40</vBC><pICMS>17.00</pICMS><vICMS>10.61</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-03T08:10:30-03:00</dhRecbto><nProt>141260000000001</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000011000860017' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'AUTORIZADO', '2026-11-03 08:10:00', '2026-11-04 07:00:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000011000860017' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 2, 86002, '2'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000021000860022');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-03 09:40:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000021000860022"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>2</nBP><cBP>00086002</cBP><cDV>2</cDV><dhEmi>2026-11-03T09:40:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4119905</cLocOrig><xLocOrig>PONTA GROSSA</xLocOrig><cLocDest>4205407</cLocDest><xLocDest>FLORIANÓPOLIS</xLocDest><dhEmb>2026-11-05T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>231.70</vBP><vDesconto>0.00</vDesconto><vPgto>231.70</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>231.70</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>231.70</vBC><pICMS>17.00</pICMS><vICMS>39.39</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-03T09:40:30-03:00</dhRecbto><nProt>141260000000002</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000021000860022' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'AUTORIZADO', '2026-11-03 09:40:00', '2026-11-05 07:00:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000021000860022' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 3, 86003, '8'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000031000860038');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-04 10:05:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000031000860038"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>3</nBP><cBP>00086003</cBP><cDV>8</cDV><dhEmi>2026-11-04T10:05:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4106902</cLocOrig><xLocOrig>CURITIBA</xLocOrig><cLocDest>4205407</cLocDest><xLocDest>FLORIANÓPOLIS</xLocDest><dhEmb>2026-11-06T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>189.90</vBP><vDesconto>0.00</vDesconto><vPgto>189.90</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>189.90</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>189.90</vBC><pICMS>17.00</pICMS><vICMS>32.28</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-04T10:05:30-03:00</dhRecbto><nProt>141260000000003</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000031000860038' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'NAO_EMBARQUE', '2026-11-04 10:05:00', '2026-11-06 07:00:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000031000860038' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 4, 86004, '3'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000041000860043');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-06 11:20:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000041000860043"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>4</nBP><cBP>00086004</cBP><cDV>3</cDV><dhEmi>2026-11-06T11:20:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4106902</cLocOrig><xLocOrig>CURITIBA</xLocOrig><cLocDest>4209102</cLocDest><xLocDest>JOINVILLE</xLocDest><dhEmb>2026-11-08T08:55:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>141.70</vBP><vDesconto>0.00</vDesconto><vPgto>141.70</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>141.70</vComp></Comp></infValorBPe><imp><ICMS><ICMS20><CST>20</CST><vBC>100.00</vBC><pICMS>17.00</pICMS><vICMS>17.00</vICMS></ICMS20></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-06T11:20:30-03:00</dhRecbto><nProt>141260000000004</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000041000860043' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'ALTERACAO_POLTRONA', '2026-11-06 11:20:00', '2026-11-08 08:55:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000041000860043' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 5, 86005, '9'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000051000860059');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-09 14:00:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000051000860059"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>5</nBP><cBP>00086005</cBP><cDV>9</cDV><dhEmi>2026-11-09T14:00:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4119905</cLocOrig><xLocOrig>PONTA GROSSA</xLocOrig><cLocDest>4106902</cLocDest><xLocDest>CURITIBA</xLocDest><dhEmb>2026-11-12T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>62.40</vBP><vDesconto>0.00</vDesconto><vPgto>62.40</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>62.40</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>62.40</vBC><pICMS>17.00</pICMS><vICMS>10.61</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-09T14:00:30-03:00</dhRecbto><nProt>141260000000005</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000051000860059' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'SUBSTITUIDO', '2026-11-09 14:00:00', '2026-11-12 07:00:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000051000860059' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 6, 86006, '4'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000061000860064');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-10 15:30:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000061000860064"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>6</nBP><cBP>00086006</cBP><cDV>4</cDV><dhEmi>2026-11-10T15:30:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infBPeSub><chBPe>41261148271369000165630010000000051000860059</chBPe><tpSub>1</tpSub></infBPeSub><infPassagem><cLocOrig>4119905</cLocOrig><xLocOrig>PONTA GROSSA</xLocOrig><cLocDest>4106902</cLocDest><xLocDest>CURITIBA</xLocDest><dhEmb>2026-11-14T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>62.40</vBP><vDesconto>0.00</vDesconto><vPgto>62.40</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>62.40</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>62.40</vBC><pICMS>17.00</pICMS><vICMS>10.61</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-10T15:30:30-03:00</dhRecbto><nProt>141260000000006</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000061000860064' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'AUTORIZADO', '2026-11-10 15:30:00', '2026-11-14 07:00:00', (SELECT MIN(b.Id) FROM BPe.BPe b JOIN BPe.ChaveAcesso x ON x.Id = b.ChaveAcesso_Id WHERE x.Chave = '41261148271369000165630010000000051000860059'), 'REMARCACAO'
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000061000860064' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 7, 86007, '0'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000071000860070');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-16 09:00:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000071000860070"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>7</nBP><cBP>00086007</cBP><cDV>0</cDV><dhEmi>2026-11-16T09:00:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4119905</cLocOrig><xLocOrig>PONTA GROSSA</xLocOrig><cLocDest>4205407</cLocDest><xLocDest>FLORIANÓPOLIS</xLocDest><dhEmb>2026-11-20T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>231.70</vBP><vDesconto>0.00</vDesconto><vPgto>231.70</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>231.70</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>231.70</vBC><pICMS>17.00</pICMS><vICMS>39.39</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-16T09:00:30-03:00</dhRecbto><nProt>141260000000007</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000071000860070' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'CANCELADO', '2026-11-16 09:00:00', '2026-11-20 07:00:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000071000860070' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2610', '48271369000165', 1, 8, 86008, '1'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261048271369000165630010000000081000860081');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-10-29 16:45:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261048271369000165630010000000081000860081"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>8</nBP><cBP>00086008</cBP><cDV>1</cDV><dhEmi>2026-10-29T16:45:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4106902</cLocOrig><xLocOrig>CURITIBA</xLocOrig><cLocDest>4205407</cLocDest><xLocDest>FLORIANÓPOLIS</xLocDest><dhEmb>2026-11-02T07:00:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>189.90</vBP><vDesconto>0.00</vDesconto><vPgto>189.90</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>189.90</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>189.90</vBC><pICMS>17.00</pICMS><vICMS>32.28</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-10-29T16:45:30-03:00</dhRecbto><nProt>141260000000008</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261048271369000165630010000000081000860081' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'CANCELADO', '2026-10-29 16:45:00', '2026-11-02 07:00:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261048271369000165630010000000081000860081' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.ChaveAcesso (IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)
SELECT '41', '2611', '48271369000165', 1, 11, 86011, '0'
WHERE NOT EXISTS (SELECT 1 FROM BPe.ChaveAcesso WHERE Chave = '41261148271369000165630010000000111000860110');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'BPE', 1, 100, '2026-11-24 10:00:00', '<?xml version="1.0" encoding="UTF-8"?><BPe xmlns="http://www.portalfiscal.inf.br/bpe"><infBPe versao="1.00" Id="BPe41261148271369000165630010000000111000860110"><ide><cUF>41</cUF><tpAmb>1</tpAmb><mod>63</mod><serie>1</serie><nBP>11</nBP><cBP>00086011</cBP><cDV>0</cDV><dhEmi>2026-11-24T10:00:00-03:00</dhEmi></ide><emit><CNPJ>48271369000165</CNPJ><xNome>VIAÇÃO DEMONSTRAÇÃO LTDA</xNome><enderEmit><UF>PR</UF></enderEmit></emit><infPassagem><cLocOrig>4106902</cLocOrig><xLocOrig>CURITIBA</xLocOrig><cLocDest>4209102</cLocDest><xLocDest>JOINVILLE</xLocDest><dhEmb>2026-11-26T08:55:00-03:00</dhEmb></infPassagem><infValorBPe><vBP>141.70</vBP><vDesconto>0.00</vDesconto><vPgto>141.70</vPgto><vTroco>0.00</vTroco><Comp><tpComp>01</tpComp><vComp>141.70</vComp></Comp></infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>141.70</vBC><pICMS>17.00</pICMS><vICMS>24.09</vICMS></ICMS00></ICMS></imp></infBPe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignatureValue>ZGVtbw==</SignatureValue></Signature></BPe>', '<retBPe><infProt><cStat>100</cStat><dhRecbto>2026-11-24T10:00:30-03:00</dhRecbto><nProt>141260000000011</nProt></infProt></retBPe>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000111000860110' AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE');
INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao, DataHoraEmbarque, BPESubstituido_Id,
                     TipoSubstituicao)
SELECT c.Id, t.Id, 'AUTORIZADO', '2026-11-24 10:00:00', '2026-11-26 08:55:00', NULL, NULL
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.Tipo = 'BPE'
WHERE c.Chave = '41261148271369000165630010000000111000860110' AND NOT EXISTS (SELECT 1 FROM BPe.BPe b WHERE b.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'EVENTO_CANCELAMENTO', 0, 220, '2026-11-16 10:00:00', '<eventoBPe/>', '<retEventoBPe/>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000071000860070'
  AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.DataHoraRegistro = '2026-11-16 10:00:00');
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'EVENTO_CANCELAMENTO', 1, 135, '2026-11-17 09:30:00', '<eventoBPe/>', '<retEventoBPe/>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000071000860070'
  AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.DataHoraRegistro = '2026-11-17 09:30:00');
INSERT INTO BPe.Evento (ChaveAcesso_Id, Transacao_Id, TipoEvento, DataHoraRegistro)
SELECT c.Id, t.Id, 'CANCELAMENTO', '2026-11-17 09:30:00'
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.DataHoraRegistro = '2026-11-17 09:30:00'
WHERE c.Chave = '41261148271369000165630010000000071000860070' AND NOT EXISTS (SELECT 1 FROM BPe.Evento e WHERE e.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'EVENTO_CANCELAMENTO', 1, 135, '2026-11-02 08:00:00', '<eventoBPe/>', '<retEventoBPe/>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261048271369000165630010000000081000860081'
  AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.DataHoraRegistro = '2026-11-02 08:00:00');
INSERT INTO BPe.Evento (ChaveAcesso_Id, Transacao_Id, TipoEvento, DataHoraRegistro)
SELECT c.Id, t.Id, 'CANCELAMENTO', '2026-11-02 08:00:00'
FROM BPe.ChaveAcesso c JOIN BPe.Transacao t ON t.ChaveAcesso_Id = c.Id AND t.DataHoraRegistro = '2026-11-02 08:00:00'
WHERE c.Chave = '41261048271369000165630010000000081000860081' AND NOT EXISTS (SELECT 1 FROM BPe.Evento e WHERE e.ChaveAcesso_Id = c.Id);
INSERT INTO BPe.Transacao (ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem, RetornoWebservice)
SELECT c.Id, 'EVENTO_NAO_EMBARQUE', 0, 221, '2026-11-08 09:00:00', '<eventoBPe/>', '<retEventoBPe/>'
FROM BPe.ChaveAcesso c
WHERE c.Chave = '41261148271369000165630010000000031000860038'
  AND NOT EXISTS (SELECT 1 FROM BPe.Transacao t WHERE t.ChaveAcesso_Id = c.Id AND t.DataHoraRegistro = '2026-11-08 09:00:00');

-- Boarding tickets of Ponta Grossa's bus station boarding there: a confirmed numbered entry of two
-- ranges (1 to 500 and 1001 to 1200, in stock) and a confirmed alphanumeric one of three QR codes.
INSERT INTO qbx.TicketEmbarque (Id, DataHoraRegistro, Seccionamento_Id, Seccionamento_Id_Embarque, TipoImpressao,
                                TipoEntrada, Confirmado, Usuario_Id)
SELECT v.Id, '2026-11-02 09:00:00', s.Id, s.Id, v.Tipo, v.Tipo, 1, 1
FROM (SELECT 8601 AS Id, 0 AS Tipo UNION ALL SELECT 8602, 1) AS v
JOIN qbx.Seccionamento s ON s.Codigo = '0010'
WHERE NOT EXISTS (SELECT 1 FROM qbx.TicketEmbarque t WHERE t.Id = v.Id);
INSERT INTO qbx.TicketEmbarqueItem (TicketEmbarque_Id, NumeroInicial, NumeroFinal, ValorUnitario)
SELECT 8601, v.De, v.Ate, 0.35 FROM (SELECT 1 AS De, 500 AS Ate UNION ALL SELECT 1001, 1200) AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TicketEmbarqueItem i WHERE i.TicketEmbarque_Id = 8601);
INSERT INTO qbx.TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket)
SELECT 8601, seq FROM qbx.seq_1_to_500
WHERE NOT EXISTS (SELECT 1 FROM qbx.TicketEmbarqueEstoque e WHERE e.TicketEmbarque_Id = 8601);
INSERT INTO qbx.TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket)
SELECT 8601, seq FROM qbx.seq_1001_to_1200
WHERE NOT EXISTS (SELECT 1 FROM qbx.TicketEmbarqueEstoque e WHERE e.TicketEmbarque_Id = 8601 AND e.Ticket = '1001');
INSERT INTO qbx.TicketEmbarqueEstoque (TicketEmbarque_Id, Ticket)
SELECT 8602, v.T FROM (SELECT 'PG-QR-0001' AS T UNION ALL SELECT 'PG-QR-0002' UNION ALL SELECT 'PG-QR-0003') AS v
WHERE NOT EXISTS (SELECT 1 FROM qbx.TicketEmbarqueEstoque e WHERE e.Ticket = v.T);
-- Ticket 3 of the numbered entry went with the demo's first BP-e ticket.
UPDATE qbx.TicketEmbarqueEstoque e
  JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Modelo = '       BPE' AND p.Serie = '  001' AND p.Bilhete = '0000860001'
   SET e.Passagem_Id = p.Id
 WHERE e.TicketEmbarque_Id = 8601 AND e.Ticket = '3' AND e.Passagem_Id IS NULL;

-- The boarding application's record of the transit demo trip: at Ponta Grossa one of its two tickets
-- boarded (the stop's boarding was opened and closed there).
INSERT INTO qbx.embarqueitem (embarque_id, mvdqa50_id)
SELECT e.Id, p.Id
FROM qbx.Embarque e
JOIN qbx.Seccionamento s ON s.Id = e.agencia_id AND s.Codigo = '0010'
JOIN RoDaz.MVDQA50 p ON p.Codigo = '00001' AND p.Bilhete = '0000950001'
WHERE e.DataHoraFechamento IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM qbx.embarqueitem i WHERE i.embarque_id = e.Id);

INSERT INTO qbx.Permissoes (IdUser, Modulo, ObjName)
SELECT u.IdUser, 'VRNQ', o.ObjName
FROM qbx.Usuarios u
CROSS JOIN (SELECT 'mniVDQ' AS ObjName UNION ALL SELECT 'mniRelDemoBPe' UNION ALL SELECT 'mniRelDemoBPeRejeicao'
            UNION ALL SELECT 'mniTicketEmbarqueEntradaEstoque' UNION ALL SELECT 'mniTicketEmbarqueConsultaEstoque'
            UNION ALL SELECT 'mniRelVendaEmbarcada' UNION ALL SELECT 'mniDemonstrativoDeEmbarques'
            UNION ALL SELECT 'mniDemoBPeAntecipado') AS o
WHERE u.IdUser IN (1, 2)
  AND NOT EXISTS (SELECT 1 FROM qbx.Permissoes p
                  WHERE p.IdUser = u.IdUser AND p.Modulo = 'VRNQ' AND p.ObjName = o.ObjName);
