-- The routines the operational and sales statements call inside their SQL. Each is written once;
-- this table says where, so that a statement written later finds it rather than writing another.
--
-- | routine                                   | arguments                                            | result            | file                      |
-- |-------------------------------------------|------------------------------------------------------|-------------------|---------------------------|
-- | Func_ViagemOk                             | trip, 4 x NULL, 0, cancelled, blocked, concluded, 0  | counts (bool)     | 09-trips.sql              |
-- | Func_ViagemDescricao                      | trip                                                 | text              | 09-trips.sql              |
-- | Func_ViagemKmTotal                        | trip                                                 | km, first to last | 08-schedules.sql          |
-- | Func_ViagemKmTotal_Seccionamento          | trip, section                                        | km to the section | 09-trips.sql              |
-- | Func_ViagemQtdPoltrona                    | trip                                                 | seats             | 09-trips.sql              |
-- | Func_ViagemVeiculo_Descricao              | 1, trip, minutes from the start                      | text              | 09-trips.sql              |
-- | Func_HorarioDescricao                     | schedule                                             | text              | 08-schedules.sql          |
-- | Func_LinhaKmPercurso                      | line code, section code, direction                   | km                | 08-schedules.sql          |
-- | Func_LinhaDescricao                       | line code                                            | text              | 06-network.sql            |
-- | Func_FusoSeccPadrao, Func_HoraLocalSecc,  | section, time                                        | minutes, time     | 06-network.sql            |
-- |   Func_HoraPadraoSecc                     |                                                      |                   |                           |
-- | Func_ViagemItemKm                         | trip stop, commercial                                | km of the stop    | here                      |
-- | Func_ViagemKm                             | trip, commercial                                     | km                | here                      |
-- | Func_ViagemKmMotorista                    | trip, driver person, commercial                      | km                | here                      |
-- | Func_ViagemKmVeiculo                      | trip, outsourced 0/1, commercial                     | km                | here                      |
-- | Func_ViagemVizoPoltrona_CategoriaLista    | trip                                                 | categories text   | here                      |
--
-- Still to be written by the statements that call them (here, unless the table above names a
-- file): Func_ViagemItem, Func_ViagemQtdPoltronaTrecho, Func_ViagemTempoTotal,
-- Func_ViagemTempoParada, Func_ViagemTempoTotalParadaTrecho, Func_ViagemChegadaLocal,
-- Func_ViagemOrigemDestinoReal, View_ViagemItem,
-- Func_HorarioChegadaPadrao, Func_ConsTarifa, Func_ConsTarifaAdicional, Func_ConsTarifaSeguro,
-- Func_ConsDesconto, Func_CalcularTempoAntecedenciaCompras, Func_QtdPassagemVendida,
-- Func_ReceitaPassagemVendida, SP_RELATORIO_ENVIO_VENDAS.
--
-- Commercial kilometres run along the line's stops (LinhaKmTempo.KmPercurso); operational ones
-- carry the detours (LinhaKmTempo.KmTotal).

-- The kilometre position of a trip's stop on its line's itinerary in the schedule's direction;
-- NULL when the itinerary does not carry it.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemItemKm(pViagemItem_Id INT, pComercial BOOL) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT IF(pComercial, LinhaKmTempo.KmPercurso, LinhaKmTempo.KmTotal)
          FROM qbx.ViagemItem
          JOIN qbx.Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE ViagemItem.Id = pViagemItem_Id
         ORDER BY ItinerarioLinhaRota.Id
         LIMIT 1);

-- A trip's kilometres from its first to its last active stop, commercial or operational; 0 for a
-- trip without stops on its itinerary.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKm(pViagem_Id INT, pComercial BOOL) RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL(IF(pComercial, qbx.Func_ViagemKmTotal(pViagem_Id), (
        SELECT MAX(LinhaKmTempo.KmTotal) - MIN(LinhaKmTempo.KmTotal)
          FROM qbx.Viagem
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE Viagem.Id = pViagem_Id)), 0);

-- The kilometres of a trip that a driver drove: each of the driver's stretches on it that was not
-- cancelled, from its first stop to its last (its cancelled end, when it was cut short).
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKmMotorista(pViagem_Id INT, pPessoa_Id INT, pComercial BOOL)
    RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT SUM(ABS(qbx.Func_ViagemItemKm(IFNULL(ViagemMotorista.ViagemItem_Id_DestinoCancel,
                                                      ViagemMotorista.ViagemItem_Id_Destino), pComercial)
                       - qbx.Func_ViagemItemKm(ViagemMotorista.ViagemItem_Id_Origem, pComercial)))
          FROM qbx.ViagemItem
          JOIN qbx.ViagemMotorista ON ViagemMotorista.ViagemItem_Id_Origem = ViagemItem.Id
          LEFT JOIN qbx.ViagemMotoristaCancel ON ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id
         WHERE ViagemItem.Viagem_Id = pViagem_Id
           AND ViagemMotorista.Pessoa_Id_Motorista = pPessoa_Id
           AND ViagemMotoristaCancel.Id IS NULL), 0);

-- The kilometres of a trip run by own (0) or outsourced (1) coaches: each coach that was not
-- cancelled runs from the stop it was put on to the stop where the next one was, or to the trip's
-- last active stop.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemKmVeiculo(pViagem_Id INT, pTerceirizado INT, pComercial BOOL)
    RETURNS DECIMAL(12,2)
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT SUM(ABS(qbx.Func_ViagemItemKm(IFNULL(
                   (SELECT Proximo.Id
                      FROM qbx.ViagemVeiculo AS Seguinte
                      JOIN qbx.ViagemItem AS Proximo ON Proximo.Id = Seguinte.ViagemItem_Id
                      LEFT JOIN qbx.ViagemVeiculoCancel AS SeguinteCancel ON SeguinteCancel.ViagemVeiculo_Id = Seguinte.Id
                     WHERE Proximo.Viagem_Id = pViagem_Id AND SeguinteCancel.Id IS NULL
                       AND Proximo.TempoTotal > ViagemItem.TempoTotal
                     ORDER BY Proximo.TempoTotal, Proximo.Id LIMIT 1),
                   (SELECT Ultimo.Id FROM qbx.ViagemItem AS Ultimo
                     WHERE Ultimo.Viagem_Id = pViagem_Id AND Ultimo.Ativa = 1
                     ORDER BY Ultimo.TempoTotal DESC, Ultimo.Id DESC LIMIT 1)), pComercial)
                       - qbx.Func_ViagemItemKm(ViagemItem.Id, pComercial)))
          FROM qbx.ViagemItem
          JOIN qbx.ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
          JOIN qbx.Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          LEFT JOIN qbx.ViagemVeiculoCancel ON ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id
         WHERE ViagemItem.Viagem_Id = pViagem_Id
           AND ViagemVeiculoCancel.Id IS NULL
           AND Veiculo.Terceirizado = pTerceirizado), 0);

-- The vehicle categories of a trip's seat map (its own, else its schedule's), comma-separated.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVizoPoltrona_CategoriaLista(pViagem_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT qbx.Func_ViagemVizoPoltrona_Categoria(IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id))
              FROM qbx.Viagem
              JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
             WHERE Viagem.Id = pViagem_Id);
