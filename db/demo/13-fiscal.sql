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
