#include "RelPassagemMarcadaCentral.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SeccionamentosFiltro.h"

#include <array>
#include <vector>

namespace {

// The counted columns in the list's order: the seven with revenue, then the five without.
constexpr std::array<const char*, 7> ComReceita = {"QtdNormal",     "QtdRequisitada", "QtdTelevenda",   "QtdAlp",
                                                   "QtdConfirmada", "QtdAberto",      "QtdIdosoParcial"};
constexpr std::array<const char*, 5> SemReceita = {"QtdCortesia", "QtdPasse", "QtdConexao", "QtdReserva", "QtdIdoso"};

// One half: the ticket's group and sort key and its category flags.
QString Metade(bool Confirmando, const QString& Indice, const QString& Condicoes, const QString& Descricao,
               const QString& Ordem)
{
    const QString modelo = QStringLiteral("TRIM(P.Modelo)");
    const QString semCortesia = modelo + QStringLiteral(" NOT IN ('66', '166', 'CORTESIA', 'CONEXAO')");
    const QString passe = Confirmando ? QStringLiteral("'05', '06', '08', '09', '10', '16', '23', '26'")
                                      : QStringLiteral("'05', '06', '08', '09', '10', '16', '26'");
    return QStringLiteral(R"(
        SELECT %1 AS Descricao, %2 AS Ordem,
               P.TipoBilh IN ('01', '14', '15') AS QtdNormal,
               P.TipoBilh = '02' AS QtdRequisitada,
               P.TipoBilh = '12' AS QtdTelevenda,
               P.TipoBilh = '03' AS QtdAlp,
               (P.TipoBilh = '07' AND %3) AS QtdConfirmada,
               (P.TipoBilh IN ('01', '02', '03', '07', '12', '14', '15') AND P.Poltrona IS NULL AND %3) AS QtdAberto,
               (P.TipoBilh = '11' AND IFNULL(P.Tarifa, 0) > 0) AS QtdIdosoParcial,
               %4 IN ('66', '166', 'CORTESIA') AS QtdCortesia,
               P.TipoBilh IN (%5) AS QtdPasse,
               %4 = 'CONEXAO' AS QtdConexao,
               P.TipoBilh = '04' AS QtdReserva,
               (P.TipoBilh = '11' AND IFNULL(P.Tarifa, 0) <= 0) AS QtdIdoso
          FROM RoDaz.MVDQA50 AS P)")
               .arg(Descricao, Ordem, semCortesia, modelo, passe)
           + Indice + QStringLiteral(R"(
          JOIN Linha ON Linha.Codigo = P.CodLin
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN Seccionamento AS Emitente ON Emitente.Codigo = P.CodAgExt
          LEFT JOIN Seccionamento AS Confirmante ON Confirmante.Codigo = P.Agencia
          JOIN Seccionamento AS SEmb ON SEmb.Codigo = IF(IFNULL(P.CodEmb, '') = '', P.CodOrig, P.CodEmb)
          JOIN Localidade AS LEmb ON LEmb.Id = SEmb.Localidade_Id
          JOIN UF AS UFEmb ON UFEmb.Id = LEmb.UF_Id
          LEFT JOIN PaisRegiao AS PREmb ON PREmb.Id = UFEmb.PaisRegiao_Id
          JOIN Seccionamento AS SDes ON SDes.Codigo = IF(IFNULL(P.Desemb, '') = '', P.CodDes, P.Desemb)
          JOIN Localidade AS LDes ON LDes.Id = SDes.Localidade_Id
          JOIN UF AS UFDes ON UFDes.Id = LDes.UF_Id
          LEFT JOIN PaisRegiao AS PRDes ON PRDes.Id = UFDes.PaisRegiao_Id
          JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = P.Categ
         WHERE )")
           + Condicoes
           + (Confirmando ? QStringLiteral(" AND Confirmante.Id IN (%1)") : QStringLiteral(" AND Emitente.Id IN (%1)"));
}

} // namespace

const QStringList& AgrupamentosCentral()
{
    static const QStringList a = {QStringLiteral("Agência"),    QStringLiteral("Central de reserva"),
                                  QStringLiteral("Embarque"),   QStringLiteral("Desembarque"),
                                  QStringLiteral("Itinerário"), QStringLiteral("UF")};
    return a;
}

TConsultaRel SqlTotalCentral(const TParametrosCentral& P)
{
    TConsultaRel r;
    QStringList c = {CondicoesPrincipais(P.Principal, r.Binds)};
    const auto lista = [&c](const char* coluna, const QList<int>& ids) {
        if (!ids.isEmpty())
            c << QString::fromLatin1(coluna) + QStringLiteral(" IN (") + ListaInteiros(ids) + u')';
    };
    lista("PREmb.Regiao_Id", P.RegiaoEmbarque);
    lista("PRDes.Regiao_Id", P.RegiaoDesembarque);
    lista("UFEmb.Id", P.Principal.UFEmbarque);
    lista("UFDes.Id", P.Principal.UFDesembarque);
    lista("LEmb.Id", P.LocalidadeEmbarque);
    lista("LDes.Id", P.LocalidadeDesembarque);
    lista("SEmb.Id", P.SeccionamentoEmbarque);
    lista("SDes.Id", P.SeccionamentoDesembarque);
    if (!P.OperadorEmitiu.trimmed().isEmpty()) {
        c << QStringLiteral("P.Operador = :OperadorEmitiu");
        r.Binds.push_back({"OperadorEmitiu", P.OperadorEmitiu.trimmed()});
    }
    if (!P.OperadorConfirmou.trimmed().isEmpty()) {
        c << QStringLiteral("P.OperConf = :OperadorConfirmou");
        r.Binds.push_back({"OperadorConfirmou", P.OperadorConfirmou.trimmed()});
    }
    QString descricao, ordem;
    switch (P.AgruparPor) {
    case 2:
        descricao = QStringLiteral("CONCAT(SEmb.Codigo, ' - ', SEmb.Nome)");
        ordem = QStringLiteral("SEmb.Nome");
        break;
    case 3:
        descricao = QStringLiteral("CONCAT(SDes.Codigo, ' - ', SDes.Nome)");
        ordem = QStringLiteral("SDes.Nome");
        break;
    case 4:
        descricao = QStringLiteral("CONCAT(SEmb.Codigo, ' - ', SEmb.Nome, ' x ', SDes.Codigo, ' - ', SDes.Nome)");
        ordem = QStringLiteral("CONCAT(SEmb.Nome, SDes.Nome)");
        break;
    case 5:
        descricao = QStringLiteral("CONCAT(UFEmb.Sigla, ' - ', UFDes.Sigla)");
        ordem = descricao;
        break;
    default:
        descricao = QStringLiteral("CONCAT(Emitente.Codigo, ' - ', Emitente.Nome)");
        ordem = QStringLiteral("Emitente.Nome");
        break;
    }
    const QString indice = TextoIndice(IndiceConsulta(P.Principal));
    const QString condicoes = c.join(QStringLiteral(" AND "));
    const QString centrais = ListaInteiros(P.Centrais);
    QStringList somas, todas;
    for (const char* n : ComReceita)
        somas << QStringLiteral("SUM(U.%1) AS %1").arg(QLatin1String(n)),
            todas << QStringLiteral("SUM(U.%1)").arg(QLatin1String(n));
    for (const char* n : SemReceita)
        somas << QStringLiteral("SUM(U.%1) AS %1").arg(QLatin1String(n)),
            todas << QStringLiteral("SUM(U.%1)").arg(QLatin1String(n));
    r.Sql = QStringLiteral("SELECT U.Descricao, MIN(U.Ordem) AS Ordem, ") + somas.join(QStringLiteral(", "))
            + QStringLiteral(" FROM (") + Metade(true, indice, condicoes, descricao, ordem).arg(centrais)
            + QStringLiteral(" UNION ALL ") + Metade(false, indice, condicoes, descricao, ordem).arg(centrais)
            + QStringLiteral(") AS U GROUP BY U.Descricao HAVING ") + todas.join(QStringLiteral(" + "))
            + QStringLiteral(" > 0 ORDER BY Ordem, U.Descricao");
    return r;
}

void TotalizarCentral(SqlConnection& Conexao, const TParametrosCentral& P, TKyClientDataSet& Total)
{
    if (P.Centrais.isEmpty())
        RaiseError(
            QStringLiteral("Central de reserva não informada!\rInforme na página \"Central\" a cetral de reserva "
                           "desejada para consulta."));
    const TConsultaRel c = SqlTotalCentral(P);
    auto q = KyOpenQuery(Conexao, c.Sql, c.Binds);
    std::vector<TKyCampoMemoria> campos = {{"Descricao", ftString, 65, "Agência emitente", 30}};
    const char* const rotulosCom[] = {"Normal/Web",  "Requisitada", "Televenda",    "ALP",
                                      "Confirmação", "Aberto",      "Idoso parcial"};
    const char* const rotulosSem[] = {"Cortesia", "Passe", "Conexão", "Reserva", "Idoso"};
    for (std::size_t i = 0; i < ComReceita.size(); ++i)
        campos.push_back({ComReceita[i], ftInteger, 0, rotulosCom[i], 7});
    campos.push_back({"QtdComReceita", ftInteger, 0, "Total", 7});
    for (std::size_t i = 0; i < SemReceita.size(); ++i)
        campos.push_back({SemReceita[i], ftInteger, 0, rotulosSem[i], 7});
    campos.push_back({"QtdSemReceita", ftInteger, 0, "Total", 7});
    campos.push_back({"QtdGeral", ftInteger, 0, "Geral", 7});
    campos.push_back({"DetalhesRelatorio", ftString, 100, nullptr, 0, true});

    std::vector<std::vector<Variant>> linhas;
    std::vector<long long> soma(campos.size(), 0);
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> l = {Variant(q->FieldByName("Descricao").AsString().left(65))};
        long long com = 0, sem = 0;
        for (const char* n : ComReceita) {
            const long long v = q->FieldByName(QLatin1String(n)).AsInteger();
            com += v;
            l.push_back(Variant(int(v)));
        }
        l.push_back(Variant(int(com)));
        for (const char* n : SemReceita) {
            const long long v = q->FieldByName(QLatin1String(n)).AsInteger();
            sem += v;
            l.push_back(Variant(int(v)));
        }
        l.push_back(Variant(int(sem)));
        l.push_back(Variant(int(com + sem)));
        l.push_back(Variant::null());
        for (std::size_t i = 1; i + 1 < l.size(); ++i)
            soma[i] += l[i].toInt();
        linhas.push_back(std::move(l));
    }
    if (linhas.empty()) {
        Total.Close();
        Total.Criar(campos);
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    }
    std::vector<Variant> total = {Variant(QStringLiteral("TOTAL GERAL"))};
    for (std::size_t i = 1; i + 1 < campos.size(); ++i)
        total.push_back(Variant(int(soma[i])));
    total.push_back(Variant::null());
    linhas.push_back(std::move(total));
    Total.Close();
    Total.Criar(campos, std::move(linhas));
    for (std::size_t i = 1; i + 1 < campos.size(); ++i)
        Total.FieldByName(QLatin1String(campos[i].Nome)).setDisplayFormat(QStringLiteral("#,##0"));
    Field& d = Total.FieldByName("Descricao");
    d.setDisplayLabel(AgrupamentosCentral().value(P.AgruparPor, AgrupamentosCentral().constFirst()));
    d.setDisplayWidth(P.AgruparPor == 3 ? 50 : 30);
    Total.First();
}
