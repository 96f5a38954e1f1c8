-- The vehicle categories a seat map offers, comma-separated, in the order of their first seats.
CREATE OR REPLACE FUNCTION qbx.Func_ViagemVizoPoltrona_Categoria(pVizoPoltrona_Id INT) RETURNS VARCHAR(255)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (
        SELECT GROUP_CONCAT(Categoria.CategoriaZVD ORDER BY Categoria.Primeira SEPARATOR ',')
        FROM (SELECT TipoVeiculo.CategoriaZVD, MIN(VizoPoltronaTipoVeiculo.PoltronaInicial) AS Primeira
              FROM qbx.VizoPoltronaTipoVeiculo
              JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id
              WHERE VizoPoltronaTipoVeiculo.VizoPoltrona_Id = pVizoPoltrona_Id
              GROUP BY TipoVeiculo.CategoriaZVD) AS Categoria);
