/*
 * Finds the benefit tickets of a sale period whose history records that they were unmarked as not
 * boarded, and counts them per kind. CarregarGratuidadesNaoEmbarcadas gets its statement from
 * SqlGratuidadesNaoEmbarcadas, drops the rows of kinds that were not asked for, and copies the
 * rest into one in-memory dataset and the counts into another. The Definicoes table joins the two
 * halves: its labels must equal the texts the SQL yields as Tipo, and its order must be that of
 * TGratuidade, which also indexes Tipos and Contagem.
 */
#include "GratuidadesNaoEmbarcadas.h"

#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "Variant.h"

namespace gratuidadesNaoEmbarcadas {

// Rotulo is compared with the Tipo text of the query, Coluna names the field in the totals row and
// Legenda is that field's caption. Changing a Rotulo without the matching CASE text in the SQL
// would make its tickets vanish from list and counts.
struct TDefinicao {
    const char* Rotulo;
    const char* Coluna;
    const char* Legenda;
};

// By TGratuidade.
const TDefinicao Definicoes[QtdGratuidades] = {
    {"Idoso gratuito", "IdosoGratuidadeQtd", "Idoso gratuito"},
    {"Idoso parcial", "IdosoParcialQtd", "Idoso parcial"},
    {"Deficiente", "DeficienteQtd", "Deficiente"},
    {"Militar", "MilitarQtd", "Militar"},
    {"Criança", "CriancaQtd", "Criança"},
    {"Passe auditor", "PasseAuditorQtd", "Passe auditor"},
    {"Jovem", "JovemQtd", "Jovem"},
    {"Estudante parcial", "EstudanteQtd", "Estudante"},
};

bool marcado(const TParametrosGratuidades& P, TGratuidade T)
{
    return P.Tipos[static_cast<std::size_t>(T)];
}

} // namespace gratuidadesNaoEmbarcadas

// Returns a pointer to a string literal of the table, so the caller must not free it and may keep
// it.
const char* ColunaTotalGratuidade(TGratuidade Tipo)
{
    return gratuidadesNaoEmbarcadas::Definicoes[static_cast<int>(Tipo)].Coluna;
}

// Builds the statement with its bound values. Both ends of the sale period are included, and a
// null agency lets every agency pass. In the history test, SUBSTRING takes 27 characters from
// position 16, exactly the length of 'Desmarcação (não embarcada)', so rewording the text means
// changing that number too.
TSqlGratuidades SqlGratuidadesNaoEmbarcadas(const TParametrosGratuidades& P)
{
    using gratuidadesNaoEmbarcadas::marcado;
    using G = TGratuidade;
    QList<Variant> tipos;
    // Both elderly kinds share code 11 and are told apart by the fare alone, so ticking either
    // brings in the whole code, once.
    if (marcado(P, G::IdosoGratuito) || marcado(P, G::IdosoParcial))
        tipos << QStringLiteral("11");
    for (const auto& [t, codigo] :
         {std::pair{G::Deficiente, "06"}, std::pair{G::Militar, "16"}, std::pair{G::Crianca, "08"},
          std::pair{G::PasseAuditor, "09"}, std::pair{G::Jovem, "10"}, std::pair{G::Estudante, "18"}})
        if (marcado(P, t))
            tipos << QString::fromLatin1(codigo);
    // Refused here because an empty list would leave `IN ()`, which is not valid SQL.
    if (tipos.isEmpty())
        RaiseError(QStringLiteral("É necessário escolher ao menos um tipo de gratuidade para gerar o relatório."));

    SqlBinds binds{
        {"DataInicial", P.DataInicial.datePart(), ftDate},
        {"DataFinal", P.DataFinal.datePart(), ftDate},
        {"Agencia", P.Agencia_Codigo.trimmed().isEmpty() ? Variant::null() : Variant(P.Agencia_Codigo.trimmed())}};
    // The helper returns the text for the IN clause and works on binds as well, so it has to run
    // before binds is moved into the result.
    const QString lista = KyBindList("Tipo", tipos, binds);
    // The unmarking's words stand right after the 15-character operation caption of the history.
    QString sql = QStringLiteral(R"(
        SELECT CASE Passagem.TipoBilh WHEN '06' THEN 'Deficiente' WHEN '08' THEN 'Criança'
                    WHEN '09' THEN 'Passe auditor' WHEN '10' THEN 'Jovem'
                    WHEN '11' THEN IF(Passagem.Tarifa > 0, 'Idoso parcial', 'Idoso gratuito')
                    WHEN '16' THEN 'Militar' WHEN '18' THEN 'Estudante parcial' END AS Tipo,
               UPPER(Passagem.NomePass) AS PassageiroNome,
               CONCAT(COALESCE(Passagem.CodOrig, ''), ' - ', COALESCE(Origem.Nome, ''), ' x ',
                      COALESCE(Passagem.CodDes, ''), ' - ', COALESCE(Destino.Nome, '')) AS Trecho,
               Passagem.Venda AS Emissao, TRIM(Passagem.Codigo) AS Empresa, TRIM(Passagem.Modelo) AS Modelo,
               TRIM(Passagem.Serie) AS Serie, TRIM(Passagem.Bilhete) AS Bilhete,
               CASE Passagem.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida'
                    WHEN 'S' THEN 'Substituída' ELSE '' END AS BilheteSituacao
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
         WHERE Passagem.Venda BETWEEN :DataInicial AND :DataFinal
           AND (:Agencia IS NULL OR Passagem.CodAgExt = :Agencia)
           AND Passagem.TipoBilh IN (%1)
           AND TRIM(Passagem.Modelo) NOT IN ('RESERVA', 'CORTESIA', 'CONEXAO')
           AND TRIM(Passagem.NomePass) <> '' AND Passagem.Poltrona IS NULL
           AND EXISTS (SELECT 1 FROM RoDaz.MZVDA63 AS Historico
                        WHERE Historico.cCodigo = Passagem.Codigo AND Historico.cMod = Passagem.Modelo
                          AND Historico.cSerie = Passagem.Serie AND Historico.cBilhet = Passagem.Bilhete
                          AND SUBSTRING(Historico.mOp, 16, 27) = 'Desmarcação (não embarcada)')
         ORDER BY Tipo, Passagem.Venda)")
                      .arg(lista);
    return {std::move(sql), std::move(binds)};
}

// Returns the ticket list, the one-row totals and the raw counts, all taken from a single pass
// over the query. An empty query is no error: the list has no rows and the totals are zeros.
TResultadoGratuidades CarregarGratuidadesNaoEmbarcadas(SqlConnection& Conexao, const TParametrosGratuidades& P)
{
    using namespace gratuidadesNaoEmbarcadas;
    const TSqlGratuidades consulta = SqlGratuidadesNaoEmbarcadas(P);
    auto q = KyOpenQuery(Conexao, consulta.Sql, consulta.Binds);
    TResultadoGratuidades r;
    // Rows are built by position, so this order must be the same as in `definicao` below. Tipo
    // must stay first, as the loop reads it from campos[0].
    const char* const colunas[] = {"Tipo",   "PassageiroNome", "Trecho",  "Emissao",        "Empresa",
                                   "Modelo", "Serie",          "Bilhete", "BilheteSituacao"};
    std::vector<std::vector<Variant>> linhas;
    linhas.reserve(std::size_t(q->RecordCount()));
    std::vector<Field*> campos;
    // The fields are looked up once, before the loop, instead of by name on each row.
    for (const char* c : colunas)
        campos.push_back(&q->FieldByName(QLatin1String(c)));
    for (q->First(); !q->Eof(); q->Next()) {
        const QString tipo = campos[0]->AsString();
        // Stays at -1 when the text matches no label, and the row is then skipped. With only
        // IdosoGratuito ticked, a code 11 ticket with a fare of 30 reads 'Idoso parcial', gets
        // index 1 and is dropped.
        int indice = -1;
        for (int i = 0; i < QtdGratuidades; ++i)
            if (tipo == QString::fromUtf8(Definicoes[i].Rotulo))
                indice = i;
        // The elderly type holds both kinds: a kind not ticked is read and dropped here.
        if (indice < 0 || !P.Tipos[std::size_t(indice)])
            continue;
        // Counted after the filter, so the counts add up to the number of rows in the list.
        ++r.Contagem[std::size_t(indice)];
        std::vector<Variant> l;
        l.reserve(campos.size());
        for (Field* f : campos)
            l.push_back(f->Value());
        linhas.push_back(std::move(l));
    }

    r.Passagens = std::make_unique<TKyClientDataSet>();
    // Field sizes are in characters for the texts; the date takes no size.
    const struct {
        const char* nome;
        TFieldType tipo;
        int tamanho;
        const char* rotulo;
    } definicao[] = {{"Tipo", ftString, 20, "Tipo"},
                     {"PassageiroNome", ftString, 35, "Nome do passageiro"},
                     {"Trecho", ftString, 60, "Trecho"},
                     {"Emissao", ftDate, 0, "Emissão"},
                     {"Empresa", ftString, 5, "Empresa"},
                     {"Modelo", ftString, 10, "Modelo"},
                     {"Serie", ftString, 5, "Série"},
                     {"Bilhete", ftString, 12, "Bilhete"},
                     {"BilheteSituacao", ftString, 15, "Situação"}};
    for (const auto& d : definicao)
        r.Passagens->FieldDefs().Add(QLatin1String(d.nome), d.tipo, d.tamanho);
    // The fields are defined first, then created together with the rows. Captions follow, as they
    // are set on the created fields.
    r.Passagens->CreateDataSetFrom(std::move(linhas));
    for (const auto& d : definicao)
        r.Passagens->FieldByName(QLatin1String(d.nome)).setDisplayLabel(QString::fromUtf8(d.rotulo));

    r.Totais = std::make_unique<TKyClientDataSet>();
    std::vector<Variant> total;
    int soma = 0;
    // Field and value are added in the same step, which keeps the single row aligned with its
    // columns. QtdTotal goes last on both sides.
    for (int i = 0; i < QtdGratuidades; ++i) {
        r.Totais->FieldDefs().Add(QLatin1String(Definicoes[i].Coluna), ftInteger);
        total.push_back(r.Contagem[std::size_t(i)]);
        soma += r.Contagem[std::size_t(i)];
    }
    r.Totais->FieldDefs().Add(QStringLiteral("QtdTotal"), ftInteger);
    total.push_back(soma);
    r.Totais->CreateDataSetFrom({std::move(total)});
    for (int i = 0; i < QtdGratuidades; ++i) {
        Field& f = r.Totais->FieldByName(QLatin1String(Definicoes[i].Coluna));
        f.setDisplayLabel(QString::fromUtf8(Definicoes[i].Legenda));
        f.setDisplayWidth(12);
        // A kind shows when it was asked for and found.
        f.setVisible(P.Tipos[std::size_t(i)] && r.Contagem[std::size_t(i)] > 0);
    }
    // The grand total is not subject to the visibility rule of the kinds, so it is shown even when
    // it is zero.
    Field& geral = r.Totais->FieldByName(QStringLiteral("QtdTotal"));
    geral.setDisplayLabel(QStringLiteral("Total geral"));
    geral.setDisplayWidth(12);
    return r;
}
