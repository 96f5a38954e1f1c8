/*
 * Produces an authority's traffic figures (trips, seats, passengers, kilometres, revenue) from the
 * ticket table, in a synthetic form per line and prefix and an analytic form per stretch of one
 * line. Both take the same path: bilhetes() selects one row per ticket, grupos() folds these into
 * trip groups, and figuras() sums the groups into outbound and return columns. The synthetic query
 * is returned open as it is. The analytic one runs a second query for the departures and seats of
 * the line, then ParearPoderConcedenteAnalitico merges return rows into outbound rows in a memory
 * data set. The SQL pieces depend on each other's aliases and column names, so a rename must
 * follow through the whole chain.
 */
#include "PoderConcedente.h"

#include "Exception.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The nineteen figures in their order, outbound and return side by side.
const char* const Figuras[] = {"QtdViagem_Ida",          "QtdViagem_Volta",          "QtdLugar_Ida",
                               "QtdLugar_Volta",         "QtdPassageiro_Ida",        "QtdPassageiro_Volta",
                               "QtdDeficiente_Ida",      "QtdDeficiente_Volta",      "QtdIdosoGratuito_Ida",
                               "QtdIdosoGratuito_Volta", "QtdIdosoParcial_Ida",      "QtdIdosoParcial_Volta",
                               "KmTotal_Asfalto",        "KmTotal_Implantado",       "KmTotal_LeitoNatural",
                               "ReceitaFaturamento_Ida", "ReceitaFaturamento_Volta", "ReceitaKmMedia_Ida",
                               "ReceitaKmMedia_Volta"};
// Matched to Figuras by index, so both lists must change together: index 12 is KmTotal_Asfalto and
// "Piso I". The order also carries meaning elsewhere, as 0 to 11 are counts, 12 to 14 kilometres
// and 15 to 18 money.
const char* const Rotulos[] = {"Viagens ida",     "Viagens volta",     "Lugares ida",        "Lugares volta",
                               "Passageiros ida", "Passageiros volta", "Deficientes ida",    "Deficientes volta",
                               "Idosos 100% ida", "Idosos 100% volta", "Idosos 50% ida",     "Idosos 50% volta",
                               "Piso I",          "Piso II",           "Piso III",           "Receita ida",
                               "Receita volta",   "Receita Média ida", "Receita Média volta"};

// A correlated subquery for the kilometres of one floor type on the ticket's stretch. It reads the
// aliases Linha, SeccEmbarque and SeccDesembarque of bilhetes() and works only inside that
// statement. The stretch matches in either direction, so a return ticket finds the kilometres
// recorded for the outbound one; without a match the sum is 0, not null. The floor name goes into
// the text unbound, so it must remain a literal of the code.
QString kmPiso(const char* piso)
{
    return QStringLiteral(R"((SELECT IFNULL(SUM(KmPisoTrecho.Km), 0) FROM qbx.ItinerarioLinha
          JOIN qbx.KmPisoTrecho ON KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id
          JOIN qbx.PisoPoderConcedente ON PisoPoderConcedente.Id = KmPisoTrecho.PisoPoderConcedente_Id
          JOIN qbx.TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id
         WHERE ItinerarioLinha.Linha_Id = Linha.Id AND TipoPiso.Descricao = '%1'
           AND ((ItinerarioLinha.SeccionamentoInicial_Id = SeccEmbarque.Id
                 AND ItinerarioLinha.SeccionamentoFinal_Id = SeccDesembarque.Id)
             OR (ItinerarioLinha.SeccionamentoInicial_Id = SeccDesembarque.Id
                 AND ItinerarioLinha.SeccionamentoFinal_Id = SeccEmbarque.Id))))")
        .arg(QLatin1String(piso));
}

// The counted tickets, one row each, with the stretch's kilometres per floor type. A ticket keeps
// the kind of its stretch in one character ("2" within a state, "3" between states, "4" between
// countries), not its authority's id: a state's authority counts the tickets within one state, the
// federal one (no state) those between states or countries.
QString bilhetes(bool Analitico, const TParametrosPoderConcedente& P, SqlBinds& B)
{
    // The choice is between the sections where the passenger boards and alights and the ticket's
    // origin and destination; it decides which codes join SeccEmbarque and SeccDesembarque, and so
    // which stretch the kilometres belong to.
    const QString emb = P.EmbarqueDesembarque ? QStringLiteral("CodEmb") : QStringLiteral("CodOrig");
    const QString des = P.EmbarqueDesembarque ? QStringLiteral("Desemb") : QStringLiteral("CodDes");
    QString filtro;
    // The analytic form is about one line, so its id is a condition even when it is 0, and
    // :Linha_Id is certain to be bound for the position look-ups of GerarPoderConcedenteAnalitico.
    // In the synthetic form 0 means every line of the authority, and the company and time are not
    // applied.
    if (Analitico) {
        filtro += QStringLiteral(" AND Linha.Id = :Linha_Id");
        B.push_back({"Linha_Id", P.Linha_Id});
        if (!P.Empresa_Codigo.trimmed().isEmpty()) {
            filtro += QStringLiteral(" AND Passagem.Empresa = :Empresa_Codigo");
            B.push_back({"Empresa_Codigo", P.Empresa_Codigo.trimmed()});
        }
        if (!P.Horario.trimmed().isEmpty()) {
            filtro += QStringLiteral(" AND Viagem.HoraSaida = :Hora_Saida");
            B.push_back({"Hora_Saida", P.Horario.trimmed()});
        }
    } else if (P.Linha_Id != 0) {
        filtro += QStringLiteral(" AND Linha.Id = :Linha_Id");
        B.push_back({"Linha_Id", P.Linha_Id});
    }
    // The joins are inner ones, so a ticket counts only if its line, prefix, vehicle category,
    // sections and actual trip are found. Sentido '1' is matched to 'Ida' and other values to
    // 'Volta'. Type '11' splits by fare: a null or zero fare is a free elderly ticket, a fare of
    // 35 a partial one. The eight texts go through one multi-argument arg() call, which replaces
    // the markers in a single pass, so a percent sign inside an inserted piece is not taken for a
    // marker.
    return QStringLiteral(R"(SELECT Passagem.Id, Passagem.Sentido, Passagem.Saida, Passagem.HorInic,
       Passagem.%1 AS CodA, Passagem.CodDes AS CodD, Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
       IFNULL(NULLIF(PrefixoLinha.PrefixoANTT, ''), PrefixoLinha.Prefixo) AS Prefixo,
       CONCAT(Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao, Viagem.Id AS Viagem_Id,
       SeccEmbarque.Id AS Emb_Id, SeccDesembarque.Id AS Des_Id,
       SeccEmbarque.Nome AS Emb_Nome, SeccDesembarque.Nome AS Des_Nome,
       Passagem.TipoBilh = '06' AS Deficiente,
       Passagem.TipoBilh = '11' AND IFNULL(Passagem.Tarifa, 0) <= 0 AS IdosoGratuito,
       Passagem.TipoBilh = '11' AND IFNULL(Passagem.Tarifa, 0) > 0 AS IdosoParcial,
       IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
         + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0)
         - %8 AS Receita,
       %4 AS KmAsfalto, %5 AS KmImplantado, %6 AS KmLeito
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Saida)
  JOIN qbx.Linha ON Linha.Codigo = Passagem.%3
  JOIN qbx.PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
  JOIN qbx.VeiculoPoderConcedente ON VeiculoPoderConcedente.PoderConcedente_Id = Linha.PoderConcedente_Id
  JOIN qbx.TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
   AND TipoVeiculo.CategoriaZVD = Passagem.Categ
  JOIN qbx.PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
   AND PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
  JOIN qbx.Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  JOIN qbx.Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
  JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = Passagem.%1
  JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = Passagem.%2
  JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
  JOIN qbx.Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
   AND Viagem.HoraSaida = Passagem.HorInic
  JOIN qbx.TipoVeiculo AS TipoVeiculoViagem ON TipoVeiculoViagem.Id = Viagem.TipoVeiculo_Id
 WHERE Passagem.SitBilh = 'N' AND Passagem.TipoBilh IN ('01', '02', '03', '06', '07', '11', '12', '13', '14')
   AND Passagem.Saida BETWEEN :DataInicial AND :DataFinal
   AND Linha.PoderConcedente_Id = :PoderConcedente_Id
   AND IF(PoderConcedente.UF_Id IS NULL, Passagem.TipLin IN ('3', '4'), Passagem.TipLin = '2')%7)")
        .arg(emb, des, Analitico ? QStringLiteral("Linha") : QStringLiteral("CodLin"), kmPiso("Asfalto"),
             kmPiso("Implantado"), kmPiso("Leito Natural"), filtro, SqlDescontosPassagem(QStringLiteral("Passagem")));
}

// The figures of the trip groups of each set (G: one row per trip group).
QString figuras()
{
    return QStringLiteral(R"(SUM(G.Sentido = '1') AS QtdViagem_Ida, SUM(G.Sentido <> '1') AS QtdViagem_Volta,
       SUM(IF(G.Sentido = '1', G.Lugares, 0)) AS QtdLugar_Ida, SUM(IF(G.Sentido <> '1', G.Lugares, 0)) AS QtdLugar_Volta,
       SUM(IF(G.Sentido = '1', G.Passageiros, 0)) AS QtdPassageiro_Ida,
       SUM(IF(G.Sentido = '2', G.Passageiros, 0)) AS QtdPassageiro_Volta,
       SUM(IF(G.Sentido = '1', G.Deficientes, 0)) AS QtdDeficiente_Ida,
       SUM(IF(G.Sentido <> '1', G.Deficientes, 0)) AS QtdDeficiente_Volta,
       SUM(IF(G.Sentido = '1', G.IdososGratuitos, 0)) AS QtdIdosoGratuito_Ida,
       SUM(IF(G.Sentido <> '1', G.IdososGratuitos, 0)) AS QtdIdosoGratuito_Volta,
       SUM(IF(G.Sentido = '1', G.IdososParciais, 0)) AS QtdIdosoParcial_Ida,
       SUM(IF(G.Sentido <> '1', G.IdososParciais, 0)) AS QtdIdosoParcial_Volta,
       COUNT(*) * MAX(G.KmAsfalto) AS KmTotal_Asfalto, COUNT(*) * MAX(G.KmImplantado) AS KmTotal_Implantado,
       COUNT(*) * MAX(G.KmLeito) AS KmTotal_LeitoNatural,
       SUM(IF(G.Sentido = '1', G.Receita, 0)) AS ReceitaFaturamento_Ida,
       SUM(IF(G.Sentido <> '1', G.Receita, 0)) AS ReceitaFaturamento_Volta,
       ROUND(SUM(IF(G.Sentido = '1', G.Receita, 0)) / NULLIF(SUM(IF(G.Sentido = '1', G.KmViagem, 0)), 0), 2)
         AS ReceitaKmMedia_Ida,
       ROUND(SUM(IF(G.Sentido <> '1', G.Receita, 0)) / NULLIF(SUM(IF(G.Sentido <> '1', G.KmViagem, 0)), 0), 2)
         AS ReceitaKmMedia_Volta)");
}

// The trip groups over the tickets T, keyed by Chaves, with the trip's seats and kilometres.
QString grupos(const QString& Bilhetes, const QString& Chaves, const QString& KmViagem)
{
    return QStringLiteral(R"(SELECT H.*, qbx.Func_ViagemQtdPoltrona(H.Viagem_Id) AS Lugares, %3 AS KmViagem
  FROM (SELECT %2, MIN(T.Viagem_Id) AS Viagem_Id, MIN(T.Linha_Codigo) AS Linha_Codigo,
               MIN(T.Linha_Descricao) AS Linha_Descricao, MIN(T.Emb_Id) AS Emb_Id, MIN(T.Des_Id) AS Des_Id,
               MIN(T.Emb_Nome) AS Emb_Nome, MIN(T.Des_Nome) AS Des_Nome, COUNT(*) AS Passageiros,
               SUM(T.Deficiente) AS Deficientes, SUM(T.IdosoGratuito) AS IdososGratuitos,
               SUM(T.IdosoParcial) AS IdososParciais, SUM(T.Receita) AS Receita, MAX(T.KmAsfalto) AS KmAsfalto,
               MAX(T.KmImplantado) AS KmImplantado, MAX(T.KmLeito) AS KmLeito
          FROM (%1) AS T
         GROUP BY %2) AS H)")
        .arg(Bilhetes, Chaves, KmViagem);
}

// The trip groups nest derived tables under correlated look-ups, which the server's merging of
// derived tables breaks when the prepared statement runs a second time ("Unknown column"): they
// are materialised instead.
QString materializado(const QString& Sql)
{
    // SET STATEMENT ... FOR changes the switch for this one statement, leaving the session's
    // optimizer settings as they were.
    return QStringLiteral("SET STATEMENT optimizer_switch = 'derived_merge=off' FOR\n") + Sql;
}

// The three parameters shared by the ticket queries and the departures query. Callers take a fresh
// list per statement and append to it only the names that its own text uses.
SqlBinds binds(const TParametrosPoderConcedente& P)
{
    return {{"DataInicial", P.DataInicial, ftDate},
            {"DataFinal", P.DataFinal, ftDate},
            {"PoderConcedente_Id", P.PoderConcedente_Id.trimmed()}};
}

// Serves both the open synthetic query and the analytic memory data set. Columns that exist in
// just one of them are looked up with FindField and skipped when absent; Trecho and the figures
// are in both and are taken with FieldByName. EmbarqueDesembarque matters only when Sintetico is
// set.
void rotular(DataSet& Dados, bool Sintetico, bool EmbarqueDesembarque)
{
    for (const char* f : {"Linha", "Linha_Codigo"})
        if (Field* c = Dados.FindField(QLatin1String(f))) {
            c->setDisplayLabel(QStringLiteral("Linha"));
            c->setDisplayWidth(5);
        }
    for (const char* f : {"Prefixo", "Linha_Prefixo"})
        if (Field* c = Dados.FindField(QLatin1String(f))) {
            c->setDisplayLabel(QStringLiteral("Prefixo"));
            c->setDisplayWidth(15);
        }
    Field& trecho = Dados.FieldByName(QStringLiteral("Trecho"));
    trecho.setDisplayLabel(!Sintetico            ? QStringLiteral("Origem x Destino")
                           : EmbarqueDesembarque ? QStringLiteral("Embarque X Desembarque")
                                                 : QStringLiteral("Origem X Destino"));
    trecho.setDisplayWidth(30);
    for (std::size_t i = 0; i < std::size(Figuras); ++i) {
        Field& f = Dados.FieldByName(QLatin1String(Figuras[i]));
        f.setDisplayLabel(QString::fromUtf8(Rotulos[i]));
        f.setDisplayWidth(12);
        // The bounds follow the order of Figuras: counts up to index 11, kilometres from 12 to 14
        // with one decimal, money from 15 with two.
        f.setDisplayFormat(i < 12   ? QStringLiteral("#,##0.###")
                           : i < 15 ? QStringLiteral("#,##0.0")
                                    : QStringLiteral("#,##0.00"));
        if (Sintetico)
            f.setAlignment(TAlignment::Right);
    }
    // Hidden rather than left out, because the positions are still needed for sorting. Hiding
    // comes last, so Linha_Codigo stays invisible although it was given a label above, and the
    // analytic form shows Linha instead.
    for (const char* f : {"Posicao", "Posicao_Ida", "Posicao_Volta", "CodigoOrigem", "CodigoDestino", "SeccEmbarque",
                          "SeccDesembarque", "Linha_Codigo"})
        if (Field* c = Dados.FindField(QLatin1String(f)))
            c->setVisible(false);
}

} // namespace

// Creates the empty analytic structure and labels it. The field names are the ones
// ParearPoderConcedenteAnalitico looks up, so a field renamed here must be renamed there too.
void PrepararPoderConcedenteAnalitico(TKyClientDataSet& Dados)
{
    std::vector<TKyCampoMemoria> campos = {{"Linha", ftString, 10},       {"Prefixo", ftString, 15},
                                           {"Posicao_Ida", ftInteger},    {"Posicao_Volta", ftInteger},
                                           {"CodigoOrigem", ftString, 4}, {"CodigoDestino", ftString, 4},
                                           {"Trecho", ftString, 50}};
    // The fifteen counts and kilometres are whole numbers, the last four figures are money.
    for (std::size_t i = 0; i < std::size(Figuras); ++i)
        campos.push_back({Figuras[i], i < 15 ? ftInteger : ftCurrency});
    Dados.Criar(campos);
    rotular(Dados, false, false);
}

// Opens the synthetic result, one row per line and prefix, and passes its ownership to the caller.
// An empty result raises an exception, so a returned query has at least one row.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPoderConcedenteSintetico(SqlConnection& Conexao,
                                                                 const TParametrosPoderConcedente& P)
{
    SqlBinds b = binds(P);
    const QString t = bilhetes(false, P, b);
    // A trip group is one departure (direction, date, time) of a line and prefix for one CodA
    // value. The outer query then drops CodA, direction and departure, and adds the groups up.
    const QString g = grupos(t, QStringLiteral("T.Prefixo, T.Linha_Id, T.CodA, T.Sentido, T.Saida, T.HorInic"),
                             QStringLiteral("qbx.Func_ViagemKmTotal(H.Viagem_Id)"));
    // The null casts give Posicao and SeccDesembarque a definite type although this form has no
    // value for them; rotular() hides both.
    auto q = KyOpenQuery(
        Conexao,
        materializado(QStringLiteral(R"(SELECT MIN(G.Linha_Codigo) AS Linha_Codigo, G.Prefixo AS Linha_Prefixo,
       CAST(NULL AS SIGNED) AS Posicao, MIN(G.CodA) AS SeccEmbarque, CAST(NULL AS CHAR(4)) AS SeccDesembarque,
       MIN(G.Linha_Descricao) AS Trecho, %2
  FROM (%1) AS G
 GROUP BY G.Linha_Id, G.Prefixo)")
                          .arg(g, figuras())),
        b);
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    rotular(*q, true, P.EmbarqueDesembarque);
    return q;
}

// Fills Dados with one row per stretch, outbound and return side by side. A must deliver its
// outbound rows before the return rows, since a return row looks for its partner only among the
// rows already built. Partners share a position: the outbound row's Posicao equals the return
// row's Posicao_Volta, which is the position of the same stretch read the other way. Viagens and
// Lugares hold the line's totals, index 0 outbound and 1 return, and are repeated on each row.
void ParearPoderConcedenteAnalitico(TKyClientDataSet& Dados, DataSet& A, const int (&Viagens)[2],
                                    const int (&Lugares)[2])
{
    // Has to come first, as the column indexes below are read from the fields it creates.
    PrepararPoderConcedenteAnalitico(Dados);
    // Every field of both sides found once, before the rows: by name on each row it cost more
    // than the pairing itself.
    const auto coluna = [&](const QByteArray& f) { return std::size_t(Dados.FieldByName(QLatin1String(f)).index()); };
    const auto campo = [&](const QByteArray& f) { return &A.FieldByName(QLatin1String(f)); };
    struct Figura {
        Field* De;
        std::size_t Para;
    };
    // Ties a source field of A to its column in the result. The Field pointers stay the same while
    // A moves; only the values behind them change with the current row.
    const auto figura = [&](const QByteArray& f) { return Figura{campo(f), coluna(f)}; };
    static const char* const Contagens[] = {"QtdPassageiro", "QtdDeficiente", "QtdIdosoGratuito", "QtdIdosoParcial"};
    static const char* const Valores[] = {"ReceitaFaturamento", "ReceitaKmMedia"};
    static const char* const Lados[] = {"_Ida", "_Volta"};
    // Per side (0 outbound, 1 return) its counts and its values.
    Figura contagem[2][std::size(Contagens)], valor[2][std::size(Valores)];
    for (int s = 0; s < 2; ++s) {
        for (std::size_t i = 0; i < std::size(Contagens); ++i)
            contagem[s][i] = figura(QByteArray(Contagens[i]) + Lados[s]);
        for (std::size_t i = 0; i < std::size(Valores); ++i)
            valor[s][i] = figura(QByteArray(Valores[i]) + Lados[s]);
    }
    const Figura km[] = {figura("KmTotal_Asfalto"), figura("KmTotal_Implantado"), figura("KmTotal_LeitoNatural")};
    Field *const linha = campo("Linha_Codigo"), *const prefixo = campo("Prefixo"), *const sentido = campo("Sentido"),
                 *const origem = campo("CodigoOrigem"), *const destino = campo("CodigoDestino"),
                 *const trecho = campo("Trecho"), *const trechoVolta = campo("Trecho_Volta"),
                 *const posicao = campo("Posicao"), *const posicaoVolta = campo("Posicao_Volta");
    const std::size_t iLinha = coluna("Linha"), iPrefixo = coluna("Prefixo"), iOrigem = coluna("CodigoOrigem"),
                      iDestino = coluna("CodigoDestino"), iTrecho = coluna("Trecho"), iPosIda = coluna("Posicao_Ida"),
                      iPosVolta = coluna("Posicao_Volta"), largura = Dados.Fields().size();
    const std::size_t iViagem[2] = {coluna("QtdViagem_Ida"), coluna("QtdViagem_Volta")},
                      iLugar[2] = {coluna("QtdLugar_Ida"), coluna("QtdLugar_Volta")};
    const auto posicao_ = [](const Field* c) { return c->IsNull() ? Variant::null() : Variant(c->AsInteger()); };
    // Two absent positions are equal, as the positions compared as text would be.
    const auto chave = [](const Variant& v) {
        return v.isNullOrUnassigned() ? std::numeric_limits<qint64>::min() : qint64(v.toInt());
    };
    std::vector<std::vector<Variant>> linhas;
    // The result rows by their outbound position, in row order: the pairing finds its partner by
    // key, as the scan over the rows would.
    QHash<qint64, std::vector<std::size_t>> porPosicao;
    // Builds a row from A's current record: its own side takes the counts and values, the other
    // side starts at zero so that it shows 0 and not null if no partner comes. A return row takes
    // Trecho_Volta, the stretch with its ends swapped, so a return stretch "B X A" is labelled "A
    // X B" like the outbound rows. Both position columns stay null for the caller to set.
    const auto linhaNova = [&](bool ida) {
        std::vector<Variant> r(largura, Variant::null());
        r[iLinha] = linha->Value();
        r[iPrefixo] = prefixo->Value();
        r[iOrigem] = origem->Value();
        r[iDestino] = destino->Value();
        r[iTrecho] = ida ? trecho->Value() : trechoVolta->Value();
        for (int s = 0; s < 2; ++s) {
            r[iViagem[s]] = Viagens[s];
            r[iLugar[s]] = Lugares[s];
        }
        const int lado = ida ? 0 : 1;
        for (std::size_t i = 0; i < std::size(Contagens); ++i) {
            r[contagem[lado][i].Para] = contagem[lado][i].De->AsInteger();
            r[contagem[1 - lado][i].Para] = 0;
        }
        for (std::size_t i = 0; i < std::size(Valores); ++i) {
            r[valor[lado][i].Para] = valor[lado][i].De->Value();
            r[valor[1 - lado][i].Para] = Variant(Currency());
        }
        for (const Figura& k : km)
            r[k.Para] = k.De->AsInteger();
        return r;
    };
    const auto guardar = [&](std::vector<Variant> r) {
        // The index is taken before the row is added, so it is the place the row is about to get.
        // Indexes therefore rise within each list, which the binary search below relies on.
        porPosicao[chave(r[iPosIda])].push_back(linhas.size());
        linhas.push_back(std::move(r));
    };
    // First row index a return row may pair with. It moves past each partner found, so equal
    // positions pair off in turn: with outbound rows 0 and 1 both at position 5, the first return
    // row at 5 takes row 0 and sets this to 1, and the second takes row 1.
    std::size_t desde = 0;
    for (A.First(); !A.Eof(); A.Next()) {
        if (sentido->AsString() == QLatin1String("Ida")) {
            std::vector<Variant> r = linhaNova(true);
            r[iPosIda] = posicao_(posicao);
            guardar(std::move(r));
            continue;
        }
        // For a return row this is the position of the stretch in the outbound direction, the
        // value stored as Posicao_Ida when the outbound rows were kept.
        const Variant posVolta = posicao_(posicaoVolta);
        const auto it = porPosicao.constFind(chave(posVolta));
        const std::size_t* achado = nullptr;
        if (it != porPosicao.constEnd()) {
            // Finds the first row with this position at or after desde; earlier rows with the same
            // position are passed over.
            const auto p = std::lower_bound(it->begin(), it->end(), desde);
            if (p != it->end())
                achado = &*p;
        }
        // The pointer leads into the hash, so it may be used only while no row is added; this
        // branch changes an existing row and leaves the hash alone.
        if (achado) {
            std::vector<Variant>& r = linhas[*achado];
            for (const Figura& f : contagem[1])
                r[f.Para] = f.De->AsInteger();
            for (const Figura& f : valor[1])
                r[f.Para] = f.De->Value();
            // The floor kilometres have no separate columns per direction, so the return side is
            // added: 120 outbound and 90 return become 210. Trips and seats already hold both
            // directions and are left untouched.
            for (const Figura& k : km)
                r[k.Para] = Variant(r[k.Para].toInt() + k.De->AsInteger());
            desde = *achado + 1;
        } else {
            // Past the last row with no partner: a row of its own, and the next one scans anew.
            std::vector<Variant> r = linhaNova(false);
            // Without an outbound row the stretch takes the return's position in both columns, so
            // it has a place under either sort order.
            r[iPosIda] = posVolta;
            r[iPosVolta] = posVolta;
            guardar(std::move(r));
            desde = 0;
        }
    }
    // The rows are handed over in one go after the pairing, because earlier rows may still change
    // until the last return row is read.
    Dados.AppendRecords(std::move(linhas));
}

// Fills Dados with the analytic form of one line. Two queries run: the first gives the passenger
// figures per stretch and direction, the second the line's departures and seats per direction,
// which do not depend on the stretch. If either is empty an exception is raised before Dados is
// touched.
void GerarPoderConcedenteAnalitico(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosPoderConcedente& P)
{
    SqlBinds b = binds(P);
    const QString t = bilhetes(true, P, b);
    // Unlike the synthetic form, the key includes CodD, so a departure forms a group for each pair
    // of sections. KmViagem is the span of the trip's route points: readings from 0 to 420 give
    // 420 km.
    const QString g = grupos(t, QStringLiteral("T.Prefixo, T.CodA, T.CodD, T.Sentido, T.Saida, T.HorInic"),
                             QStringLiteral(R"((SELECT MAX(LinhaKmTempo.KmPercurso) - MIN(LinhaKmTempo.KmPercurso)
          FROM qbx.ViagemItem
          JOIN qbx.Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
          JOIN qbx.ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN qbx.LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.Sentido = Horario.Sentido AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE ViagemItem.Viagem_Id = H.Viagem_Id))"));
    // Position of a stretch in the line's itinerary, null when the itinerary has no such stretch.
    // LIMIT 1 on the lowest id keeps it a single value, as a subquery in the select list must be.
    // It is filled twice below, the second time with the sections swapped, to give Posicao_Volta.
    const QString posicao = QStringLiteral(
        "(SELECT ItinerarioLinha.Position FROM qbx.ItinerarioLinha WHERE ItinerarioLinha.Linha_Id = :Linha_Id"
        " AND ItinerarioLinha.SeccionamentoInicial_Id = %1 AND ItinerarioLinha.SeccionamentoFinal_Id = %2"
        " ORDER BY ItinerarioLinha.Id LIMIT 1)");
    // 'Ida' sorts before 'Volta', which puts the outbound rows first as the pairing requires.
    auto a = KyOpenQuery(
        Conexao,
        materializado(QStringLiteral(R"(SELECT S.* FROM (SELECT MIN(G.Linha_Codigo) AS Linha_Codigo, G.Prefixo,
       IF(G.Sentido = '1', 'Ida', 'Volta') AS Sentido, G.CodA AS CodigoOrigem, G.CodD AS CodigoDestino,
       CONCAT(MIN(G.Emb_Nome), ' X ', MIN(G.Des_Nome)) AS Trecho, CONCAT(MIN(G.Des_Nome), ' X ', MIN(G.Emb_Nome)) AS Trecho_Volta,
       %3 AS Posicao, %4 AS Posicao_Volta, %2
  FROM (%1) AS G
 GROUP BY G.Prefixo, G.CodA, G.CodD, G.Sentido) AS S
 ORDER BY S.Sentido, S.Posicao_Volta, S.Posicao)")
                          .arg(g, figuras(),
                               posicao.arg(QStringLiteral("MIN(G.Emb_Id)"), QStringLiteral("MIN(G.Des_Id)")),
                               posicao.arg(QStringLiteral("MIN(G.Des_Id)"), QStringLiteral("MIN(G.Emb_Id)")))),
        b);
    // The line's departures per direction: each departure time counted over the period, times the
    // seats of one of its trips.
    SqlBinds bb = binds(P);
    // A list of its own, since the conditions differ from those of the first query: the time is
    // compared with the ticket's HorInic, and the company is sought among the codes of the line's
    // Pessoa_Id instead of on the ticket.
    bb.push_back({"Linha_Id", P.Linha_Id});
    QString filtro;
    if (!P.Horario.trimmed().isEmpty()) {
        filtro += QStringLiteral(" AND Passagem.HorInic = :Horario");
        bb.push_back({"Horario", P.Horario.trimmed()});
    }
    if (!P.Empresa_Codigo.trimmed().isEmpty()) {
        filtro += QStringLiteral(" AND EXISTS (SELECT 1 FROM qbx.PessoaEmpresa WHERE PessoaEmpresa.Pessoa_Id ="
                                 " Linha.Pessoa_Id AND PessoaEmpresa.Codigo = :Empresa_Codigo)");
        bb.push_back({"Empresa_Codigo", P.Empresa_Codigo.trimmed()});
    }
    // The innermost query folds the tickets of one departure into a single row, so that trips and
    // not passengers are counted. A time that ran on 30 days with 44 seats gives 30 trips and 1320
    // seats.
    auto q = KyOpenQuery(
        Conexao,
        materializado(QStringLiteral(R"(SELECT X.Sentido, SUM(X.Viagens) AS Viagens, SUM(X.Poltronas) AS Poltronas
  FROM (SELECT MIN(D.Sentido) AS Sentido, COUNT(*) AS Viagens,
               COUNT(*) * qbx.Func_ViagemQtdPoltrona(MIN(D.Viagem_Id)) AS Poltronas
          FROM (SELECT Passagem.Sentido, Passagem.Saida, Passagem.HorInic, MIN(Viagem.Id) AS Viagem_Id
                  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Saida)
                  JOIN qbx.Linha ON Linha.Codigo = Passagem.Linha
                  JOIN qbx.Horario ON Horario.Linha_Id = Linha.Id
                   AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
                  JOIN qbx.Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
                   AND Viagem.HoraSaida = Passagem.HorInic
                 WHERE Passagem.Saida BETWEEN :DataInicial AND :DataFinal AND Linha.Id = :Linha_Id
                   AND Passagem.TipoBilh IN ('01', '02', '03', '07', '11', '12', '13', '14')
                   AND Linha.PoderConcedente_Id = :PoderConcedente_Id%1
                 GROUP BY Passagem.Sentido, Passagem.Saida, Passagem.HorInic) AS D
         GROUP BY D.HorInic) AS X
 GROUP BY X.Sentido)")
                          .arg(filtro)),
        bb);
    if (a->IsEmpty() || q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // A direction with no departures returns no row and keeps its zeros.
    int viagens[2] = {0, 0}, lugares[2] = {0, 0};
    for (q->First(); !q->Eof(); q->Next()) {
        // Here Sentido is the ticket's raw code, not the 'Ida' or 'Volta' text the first query
        // produces.
        const int s = q->FieldByName("Sentido").AsString() == QLatin1String("1") ? 0 : 1;
        viagens[s] = q->FieldByName("Viagens").AsInteger();
        lugares[s] = q->FieldByName("Poltronas").AsInteger();
    }

    ParearPoderConcedenteAnalitico(Dados, *a, viagens, lugares);
    // Sorting is set after the pairing, which works on row order of its own, and First() then
    // leaves the cursor on the first row of the chosen order.
    Dados.setIndexFieldNames(P.OrdemVolta ? QStringLiteral("Posicao_Volta") : QStringLiteral("Posicao_Ida"));
    Dados.First();
}
