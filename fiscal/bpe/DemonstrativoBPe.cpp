/*
 * Builds the BP-e statement in memory from the database, with one row per document or, in the
 * synthetic form, one per issuer and situation of each query. The parameters become query texts
 * with bound values: five by emission date, or a single one by boarding date. Each query is read,
 * grouped when asked, completed with its derived columns and appended to a common list that
 * becomes the dataset. The kCampos table ties the steps together, since query aliases, row cells
 * and dataset fields meet by its names and its order. ConsultarNumerosDemoBPe needs a finished
 * result, because it compares the situation texts that derivar writes.
 */
#include "DemonstrativoBPe.h"

#include "Currency.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyValidation.h"
#include "RepeatedText.h"
#include "Variant.h"

#include <QHash>

#include <algorithm>

namespace demoBPe {

// One column of the result. Its position in kCampos is also the index of its cell in a
// TLinhaDemoBPe, so moving an entry moves the cell with it, while renaming one must be matched in
// the query aliases, the visible lists and the indice() lookups.
struct TCampo {
    const char* Nome;
    TFieldType Tipo;
    // Characters of a text column; the date and money entries give 0.
    int Tamanho;
    // Null where the column has no label of its own.
    const char* Rotulo;
    int Largura;
};

// The result's fields in their order; money fields are the Currency ones.
const TCampo kCampos[] = {
    {"DataDeEmissao", ftDate, 0, "Emissão", 11},
    {"DataDeEmissaoCancelado", ftDate, 0, nullptr, 0},
    {"DataDeAutorizacao", ftDate, 0, "Autorização", 11},
    {"SEFAZ_Situacao", ftString, 35, "Situação", 35},
    {"Empresa_Codigo", ftString, 5, "Cód. Empresa", 12},
    {"Empresa_Nome", ftString, 50, "Nome Empresa", 50},
    {"Empresa_CNPJ", ftString, 20, "CNPJ", 20},
    {"BPe_Numero", ftString, 10, "Número", 11},
    {"Modelo", ftString, 10, nullptr, 0},
    {"Serie", ftString, 5, "Série", 6},
    {"CFOP", ftString, 7, "CFOP", 7},
    {"CSTBPe", ftString, 5, "CST", 5},
    {"ValorContabil", ftCurrency, 0, "Valor do bilhete", 14},
    {"Valor_Descontos", ftCurrency, 0, "Descontos", 10},
    {"Valor_Pago", ftCurrency, 0, "Valor contábil", 14},
    {"Valor_BaseCalculo", ftCurrency, 0, "Base cálculo", 12},
    {"ICMS_Percentual", ftCurrency, 0, "ICMS %", 10},
    {"ICMS_Valor", ftCurrency, 0, "ICMS R$", 10},
    {"ValorIsentas", ftCurrency, 0, "Valor isentas", 12},
    {"ValorOutros", ftCurrency, 0, "Valor outros", 12},
    {"Valor_Tarifa", ftCurrency, 0, "Tarifa", 10},
    {"Valor_Seguro", ftCurrency, 0, "Seguro", 10},
    {"Valor_Pedagio", ftCurrency, 0, "Pedágio", 10},
    {"Valor_Outros", ftCurrency, 0, "Outros", 10},
    {"Valor_TaxaEmbarque", ftCurrency, 0, "Taxa emb.", 10},
    {"UFDoEmitente", ftString, 2, "UF Emitente", 11},
    {"AgenciaEmitente", ftString, 70, "Agência Emitente", 35},
    {"DataHoraEmbarque", ftDate, 0, "Embarque", 11},
    {"LocOrig_Codigo", ftString, 7, "Código origem", 10},
    {"LocOrig_Nome", ftString, 45, "Nome origem", 10},
    {"LocDest_Codigo", ftString, 7, "Código destino", 10},
    {"LocDest_Nome", ftString, 45, "Nome destino", 10},
    {"UFOrigem", ftString, 2, "UF Origem", 10},
    {"UFDestino", ftString, 2, "UF Destino", 10},
    {"BPe_Serie", ftString, 5, nullptr, 0},
    {"BPe_ChaveAcesso", ftString, 44, "Chave de acesso", 45},
    {"BPe_Tipo", ftString, 20, "Tipo", 16},
    {"Valor_Total", ftCurrency, 0, "Total", 10},
    {"tpDesconto", ftString, 20, "Desconto código", 15},
    {"xDesconto", ftString, 20, "Tipo Desconto", 20},
    {"EventoDentroForaMes", ftString, 20, nullptr, 0},
    {"BPe_MesDeEmissao", ftString, 5, "Mês de emissão", 0},
    {"BPeOriginal_MesDeEmissao", ftString, 5, "BPe original mês emissão", 0},
    {"BPeOriginal_ChaveAcesso", ftString, 44, "BPe original chave de acesso", 0},
};

// The names must exist in kCampos. The order here is the one DemoBPeCamposVisiveis returns, and it
// differs from the order of the cells.
const char* const kAnalitico[] = {"SEFAZ_Situacao",
                                  "DataDeEmissao",
                                  "BPe_Numero",
                                  "Serie",
                                  "CFOP",
                                  "CSTBPe",
                                  "ValorContabil",
                                  "Valor_Descontos",
                                  "Valor_Pago",
                                  "Valor_BaseCalculo",
                                  "ICMS_Percentual",
                                  "ICMS_Valor",
                                  "ValorIsentas",
                                  "ValorOutros",
                                  "Valor_Tarifa",
                                  "Valor_Seguro",
                                  "Valor_Pedagio",
                                  "Valor_Outros",
                                  "Valor_TaxaEmbarque",
                                  "xDesconto",
                                  "DataDeAutorizacao"};
// Columns that still mean something for a whole group: what identifies the issuer and situation,
// and the money. ICMS_Percentual is left out because agrupar does not sum it and keeps the first
// document's rate.
const char* const kSintetico[] = {"SEFAZ_Situacao", "Empresa_Codigo",  "Empresa_Nome", "Empresa_CNPJ",
                                  "ValorContabil",  "Valor_Descontos", "Valor_Pago",   "Valor_BaseCalculo",
                                  "ICMS_Valor",     "ValorIsentas",    "ValorOutros",  "Valor_Tarifa",
                                  "Valor_Seguro",   "Valor_Pedagio",   "Valor_Outros", "Valor_TaxaEmbarque"};

// Every field is created hidden (coOculto), the analytic ones included; DemoBPeCamposVisiveis
// gives the names to show for each form.
std::vector<TKyCampoMemoria> campos()
{
    std::vector<TKyCampoMemoria> c;
    for (const TCampo& d : kCampos)
        c.push_back({.Nome = d.Nome,
                     .Tipo = d.Tipo,
                     .Tamanho = d.Tamanho,
                     .Rotulo = d.Rotulo,
                     .Largura = d.Largura,
                     .Opcoes = coOculto});
    return c;
}

// Exact, case-sensitive search. The callers turn the result into an index without testing for -1,
// so a name passed here has to be spelled as in kCampos.
int indice(const char* nome)
{
    for (std::size_t i = 0; i < std::size(kCampos); ++i)
        if (qstrcmp(kCampos[i].Nome, nome) == 0)
            return int(i);
    return -1;
}

// How one of the queries reads its documents. Doc is the row whose ticket and issuer the line
// takes; the described document's message, dates, key, type and situation may be another's. The
// message's values are read from those kept for it as it was written (BPe.TransacaoValores, joined
// as MsgValor for the message Msg), never from its XML here: a message's XML parsed for each of its
// twenty-odd values made a month of 100,000 documents take 40 s.
struct TConsulta {
    // The members below are pieces of SQL pasted into the text as they are, so they hold constants
    // of the code and never a typed value. Their defaults describe a document read from its own
    // row; each query replaces what differs.
    const char* MensagemRetorno = nullptr; // the message whose reply dates the authorisation, when not Msg
    const char* Emissao = "DATE(Doc.DataHoraEmissao)";
    const char* Cancelado = "NULL";
    const char* Autorizacao = nullptr; // the reply's receipt date when null
    const char* Embarque = "DATE(Doc.DataHoraEmbarque)";
    const char* Chave = "Chave.Chave";
    const char* TipoSubstituicao = "Doc.TipoSubstituicao";
    const char* Situacao = "Doc.Situacao";
    const char* Evento = "''";
    const char* Mes = "MONTH(Doc.DataHoraEmissao)";
    const char* MesOriginal = "MONTH(Substituido.DataHoraEmissao)";
    const char* ChaveOriginal = "MsgValor.ChaveSubstituido";
    // From and Onde have no usable default: each query must set both before sql() runs, and From
    // must supply the aliases Doc, Msg and Chave that the common columns and joins refer to.
    const char* From = nullptr;
    const char* Onde = nullptr;
    // Kept as a bare date and time, without DATE(), because the bounds it is compared with carry
    // their own hours.
    const char* DataPeriodo = "Doc.DataHoraEmissao";
    const char* DataOrdem = "Doc.DataHoraEmissao";
    const char* DataDivergencia = "Doc.DataHoraEmissao";
    // When false, the places of the ticket are inner joins, so a document without a ticket, or
    // whose origin or destination is not registered, drops out of the query.
    bool LocaisOpcionais = false;
    bool ComPassagem = true; // the company, model and authorisation date
    // Whether an access key in the parameters narrows this query.
    bool PorChave = true;
};

// Takes the day of the value and drops its time, putting the given hour in its place: a date of 5
// March 2024 at 14:30 with "23:59:59" gives "2024-03-05 23:59:59".
QString dataSql(const TDateTime& d, const char* hora)
{
    return d.toQDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + QLatin1String(hora);
}

// Writes one query and appends its values to binds, so text and binds must be used together. The
// columns and joins are common to all the queries and the differences come from c. The inner
// SELECT names the columns and the outer one filters by those names and sorts.
QString sql(const TConsulta& c, const TParametrosDemoBPe& P, SqlBinds& binds)
{
    // Unlike the money values below, a text of a message without kept values stays NULL.
    const auto texto = [](const char* coluna) { return QStringLiteral("MsgValor.") + QLatin1String(coluna); };
    // A value of a message without kept values (none accepted) is 0, as its XML's would be.
    const auto valor = [](const char* coluna) {
        return QStringLiteral("IFNULL(MsgValor.%1, 0)").arg(QLatin1String(coluna));
    };
    // The first that applies wins: the query's own expression, the reply of MensagemRetorno, or
    // the reply of Msg itself. RetornoValor exists in the joins just when MensagemRetorno is set,
    // so both places must test the same member.
    const QString autorizacao = c.Autorizacao ? QString::fromUtf8(c.Autorizacao)
                                              : QLatin1String(c.MensagemRetorno ? "RetornoValor" : "MsgValor")
                                                    + QStringLiteral(".DataRecebimento");
    // Each alias must equal a name in kCampos, as the loader finds the fields by it. CFOP,
    // ValorIsentas and ValorOutros are absent because derivar computes them. The Ordem_ columns
    // serve the final sort and have no counterpart in the result.
    const QString colunas =
        QStringList{
            QStringLiteral("%1 AS DataDeEmissao").arg(QString::fromUtf8(c.Emissao)),
            QStringLiteral("%1 AS DataDeEmissaoCancelado").arg(QString::fromUtf8(c.Cancelado)),
            QStringLiteral("%1 AS DataDeAutorizacao").arg(c.ComPassagem ? autorizacao : QStringLiteral("NULL")),
            QStringLiteral("%1 AS SEFAZ_Situacao").arg(QString::fromUtf8(c.Situacao)),
            c.ComPassagem ? QStringLiteral("Empresa.Codigo AS Empresa_Codigo")
                          : QStringLiteral("NULL AS Empresa_Codigo"),
            c.ComPassagem ? QStringLiteral("EmpresaPessoa.Nome AS Empresa_Nome")
                          : QStringLiteral("NULL AS Empresa_Nome"),
            QStringLiteral("LPAD(Chave.CNPJ, 14, '0') AS Empresa_CNPJ"),
            QStringLiteral("LPAD(%1, 10, '0') AS BPe_Numero").arg(texto("Numero")),
            c.ComPassagem ? QStringLiteral("TRIM(Passagem.Modelo) AS Modelo") : QStringLiteral("NULL AS Modelo"),
            c.ComPassagem ? QStringLiteral("TRIM(Passagem.Serie) AS Serie") : QStringLiteral("NULL AS Serie"),
            QStringLiteral("%1 AS CSTBPe").arg(texto("CST")),
            QStringLiteral("%1 AS ValorContabil").arg(valor("ValorBPe")),
            QStringLiteral("%1 AS Valor_Descontos").arg(valor("ValorDesconto")),
            QStringLiteral("%1 AS Valor_Pago").arg(valor("ValorPago")),
            QStringLiteral("%1 AS Valor_BaseCalculo").arg(valor("ValorBaseCalculo")),
            QStringLiteral("%1 AS ICMS_Percentual").arg(valor("ICMSPercentual")),
            QStringLiteral("%1 AS ICMS_Valor").arg(valor("ICMSValor")),
            QStringLiteral("%1 AS Valor_Tarifa").arg(valor("ValorTarifa")),
            QStringLiteral("%1 AS Valor_Seguro").arg(valor("ValorSeguro")),
            QStringLiteral("%1 AS Valor_Pedagio").arg(valor("ValorPedagio")),
            QStringLiteral("%1 AS Valor_Outros").arg(valor("ValorOutros")),
            QStringLiteral("%1 AS Valor_TaxaEmbarque").arg(valor("ValorTaxaEmbarque")),
            QStringLiteral("%1 AS UFDoEmitente").arg(texto("UFEmitente")),
            QStringLiteral("CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS AgenciaEmitente"),
            QStringLiteral("%1 AS DataHoraEmbarque").arg(QString::fromUtf8(c.Embarque)),
            QStringLiteral("%1 AS LocOrig_Codigo").arg(texto("LocOrigCodigo")),
            QStringLiteral("%1 AS LocOrig_Nome").arg(texto("LocOrigNome")),
            QStringLiteral("%1 AS LocDest_Codigo").arg(texto("LocDestCodigo")),
            QStringLiteral("%1 AS LocDest_Nome").arg(texto("LocDestNome")),
            QStringLiteral("UFOrigem.Sigla AS UFOrigem"),
            QStringLiteral("UFDestino.Sigla AS UFDestino"),
            QStringLiteral("%1 AS BPe_Serie").arg(texto("Serie")),
            QStringLiteral("%1 AS BPe_ChaveAcesso").arg(QString::fromUtf8(c.Chave)),
            QStringLiteral("IF(%1 IS NULL, 'BPe normal', 'BPe substituição') AS BPe_Tipo")
                .arg(QString::fromUtf8(c.TipoSubstituicao)),
            QStringLiteral("%1 AS Valor_Total").arg(valor("ValorBPe")),
            QStringLiteral("%1 AS tpDesconto").arg(texto("TipoDesconto")),
            QStringLiteral("%1 AS xDesconto").arg(texto("DescricaoDesconto")),
            QStringLiteral("%1 AS EventoDentroForaMes").arg(QString::fromUtf8(c.Evento)),
            QStringLiteral("%1 AS BPe_MesDeEmissao").arg(QString::fromUtf8(c.Mes)),
            QStringLiteral("%1 AS BPeOriginal_MesDeEmissao").arg(QString::fromUtf8(c.MesOriginal)),
            QStringLiteral("%1 AS BPeOriginal_ChaveAcesso").arg(QString::fromUtf8(c.ChaveOriginal)),
            QStringLiteral("Chave.IBGEUF AS Ordem_UF"),
            QStringLiteral("%1 AS Ordem_DataHora").arg(QString::fromUtf8(c.DataOrdem)),
            QStringLiteral("Doc.Id AS Ordem_Id"),
        }
            .join(QStringLiteral(",\n               "));

    // The joins reach the places through Passagem, itself a LEFT JOIN. An inner join here
    // therefore also discards rows where no ticket was found, since a NULL code matches nothing.
    const QString locais = c.LocaisOpcionais ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN");
    // The sale item of a key: by the key text for the on-board series (900 and up), else the item
    // whose id is the key's numeric code.
    QString juncoes =
        QStringLiteral(R"(
          LEFT JOIN BPe.TransacaoValores AS MsgValor ON MsgValor.Transacao_Id = Msg.Id%2
          LEFT JOIN BPe.UF AS UFBPe ON UFBPe.CodigoIBGE = Chave.IBGEUF
          LEFT JOIN qbx.VendaItemBPe AS Item ON Item.Id = IF(Chave.Serie >= 900,
                    (SELECT MIN(PorChave.Id) FROM qbx.VendaItemBPe AS PorChave WHERE PorChave.ChaveAcesso = Chave.Chave),
                    Chave.CodigoNumerico)
          LEFT JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = Item.MVDQA50_Id
          LEFT JOIN qbx.PessoaEmpresa AS Empresa ON Empresa.Codigo = Passagem.Empresa
          LEFT JOIN qbx.Pessoa AS EmpresaPessoa ON EmpresaPessoa.Id = Empresa.Pessoa_Id
          LEFT JOIN qbx.Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
          %1 qbx.Seccionamento AS SecOrigem ON SecOrigem.Codigo = Passagem.CodOrig
          %1 qbx.Localidade AS LocOrigem ON LocOrigem.Id = SecOrigem.Localidade_Id
          %1 qbx.UF AS UFOrigem ON UFOrigem.Id = LocOrigem.UF_Id
          %1 qbx.Seccionamento AS SecDestino ON SecDestino.Codigo = Passagem.CodDes
          %1 qbx.Localidade AS LocDestino ON LocDestino.Id = SecDestino.Localidade_Id
          %1 qbx.UF AS UFDestino ON UFDestino.Id = LocDestino.UF_Id)")
            .arg(locais, c.MensagemRetorno ? QStringLiteral("\n          LEFT JOIN BPe.TransacaoValores AS RetornoValor"
                                                            " ON RetornoValor.Transacao_Id = %1.Id")
                                                 .arg(QLatin1String(c.MensagemRetorno))
                                           : QString());

    // The query's own condition comes first, so the WHERE is never empty. The parts are joined by
    // AND without parentheses, so a condition containing OR at its top level would need its own.
    QStringList onde{QString::fromUtf8(c.Onde)};
    const QString periodo = QString::fromUtf8(c.DataPeriodo);
    // A zero date leaves that side of the period open.
    if (!P.DataInicial.isZero()) {
        onde << periodo + QStringLiteral(" >= :DataInicial");
        binds.push_back({"DataInicial", dataSql(P.DataInicial, "00:00:00")});
    }
    if (!P.DataFinal.isZero()) {
        onde << periodo + QStringLiteral(" <= :DataFinal");
        // The last day counts whole: a final date of 31 March takes in a document of 31 March at
        // 18:00, which midnight as the bound would lose.
        binds.push_back({"DataFinal", dataSql(P.DataFinal, "23:59:59")});
    }
    // The key's CNPJ is padded to 14 digits, so one stored without its leading zero still matches.
    // The parameter has to come as 14 bare digits, with no mask.
    if (!P.CNPJ.isEmpty()) {
        onde << QStringLiteral("LPAD(Chave.CNPJ, 14, '0') = :CNPJ");
        binds.push_back({"CNPJ", P.CNPJ});
    }
    // The state is that of the access key, found by its IBGE code, and not the origin or
    // destination of the trip.
    if (!P.UFSigla.isEmpty()) {
        onde << QStringLiteral("UFBPe.Sigla = :UFSigla");
        binds.push_back({"UFSigla", P.UFSigla});
    }
    // This condition and the ticket type one look at Passagem, so using either also leaves out the
    // documents for which no ticket was found, even where the joins are optional.
    if (!P.Agencia_Codigo.isEmpty()) {
        onde << QStringLiteral("Passagem.CodAgExt = :Agencia");
        binds.push_back({"Agencia", P.Agencia_Codigo});
    }
    // With no type chosen the condition is skipped, since an empty IN () is not valid SQL.
    // KyBindList adds the values to binds and gives the text that goes between the parentheses.
    if (!P.TiposBilhete.isEmpty()) {
        QList<Variant> tipos;
        for (const QString& t : P.TiposBilhete)
            tipos << t;
        onde << QStringLiteral("Passagem.TipoBilh IN (%1)").arg(KyBindList("TipoBilhete", tipos, binds));
    }
    // Compares days, not hours: an authorisation at 23:50 and a document at 00:10 of the next day
    // differ, while 08:00 and 20:00 of one day do not. A sale item that is missing or has no
    // authorisation date compares as NULL and the row is left out.
    if (P.Divergencias)
        onde << QStringLiteral("DATE(Item.DataHoraAutorizacao) <> DATE(%1)").arg(QString::fromUtf8(c.DataDivergencia));
    // Conditions on the finished columns, placed outside because a WHERE cannot use the aliases of
    // its own SELECT. The key is thus compared with the one the row shows, which for a replaced
    // document of another month is the replaced document's.
    QStringList fora;
    if (!P.CST.isEmpty()) {
        fora << QStringLiteral("Linhas.CSTBPe = :CST");
        binds.push_back({"CST", P.CST});
    }
    if (c.PorChave && !P.ChaveAcesso.isEmpty()) {
        fora << QStringLiteral("Linhas.BPe_ChaveAcesso = :ChaveAcesso");
        binds.push_back({"ChaveAcesso", P.ChaveAcesso});
    }
    // The form of arg() with several texts replaces all the markers in one pass, so a percent sign
    // inside an inserted piece is not taken for a marker. Ordem_Id settles equal dates, which
    // keeps the order, and with it the first document of each group, the same from one run to the
    // next.
    return QStringLiteral("SELECT * FROM (\n        SELECT %1\n          FROM %2%3\n         WHERE %4) AS Linhas%5\n"
                          " ORDER BY Empresa_CNPJ, Ordem_UF, Ordem_DataHora, Ordem_Id")
        .arg(colunas, QString::fromUtf8(c.From), juncoes, onde.join(QStringLiteral("\n           AND ")),
             fora.isEmpty() ? QString() : QStringLiteral(" WHERE ") + fora.join(QStringLiteral(" AND ")));
}

// The five emission-date queries in their order.
std::vector<TConsulta> consultasEmissao()
{
    // Msg and Chave are inner joins, so a document must have both its message and its key. The
    // replaced document is optional, as a document may replace none.
    const char* documento = R"(BPe.BPe AS Doc
          JOIN BPe.Transacao AS Msg ON Msg.Id = Doc.Transacao_Id
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          LEFT JOIN BPe.BPe AS Substituido ON Substituido.Id = Doc.BPESubstituido_Id)";
    // Each cancellation once: its event with the document's accepted emission message.
    const char* cancelamento = R"(BPe.Evento AS Evento
          JOIN BPe.BPe AS Doc ON Doc.ChaveAcesso_Id = Evento.ChaveAcesso_Id AND Doc.Situacao = 'CANCELADO'
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = (SELECT MAX(Aceita.Id) FROM BPe.Transacao AS Aceita
                     WHERE Aceita.ChaveAcesso_Id = Doc.ChaveAcesso_Id AND Aceita.Tipo = 'BPE' AND Aceita.Sucesso = 1)
          LEFT JOIN BPe.BPe AS Substituido ON Substituido.Id = Doc.BPESubstituido_Id)";
    // The positions matter: the loader appends the results in this order and the loop below tells
    // its two queries apart by index.
    std::vector<TConsulta> q(5);
    q[0].From = documento;
    q[0].Onde = "Doc.Situacao IN ('AUTORIZADO', 'NAO_EMBARQUE', 'ALTERACAO_POLTRONA')";
    // These documents stay in the statement even when their ticket or its places are not found;
    // the other queries keep the inner joins.
    q[0].LocaisOpcionais = true;
    q[1].From = documento;
    // Months are compared as year and month, so March 2023 and March 2024 differ. When no replaced
    // document is found, COALESCE compares the document's date with itself and the row counts as
    // within the month.
    q[1].Onde = "Doc.Situacao = 'SUBSTITUIDO' AND EXTRACT(YEAR_MONTH FROM COALESCE(Substituido.DataHoraEmissao,"
                " Doc.DataHoraEmissao)) = EXTRACT(YEAR_MONTH FROM Doc.DataHoraEmissao)";
    q[1].Evento = "'Dentro do mês'";
    // The replaced document of another month, described from its own message and rows; the
    // ticket, issuer and authorisation are the replacing document's.
    q[2].From = R"(BPe.BPe AS Doc
          JOIN BPe.Transacao AS MsgDoc ON MsgDoc.Id = Doc.Transacao_Id
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          JOIN BPe.BPe AS Original ON Original.Id = Doc.BPESubstituido_Id
          JOIN BPe.ChaveAcesso AS ChaveOriginal ON ChaveOriginal.Id = Original.ChaveAcesso_Id
          LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = Original.Transacao_Id)";
    // A document of 5 March 2024 replacing one of 28 February gives 202402 against 202403, and so
    // brings the February document in. The period still filters by the replacing document's date,
    // as DataPeriodo keeps its default.
    q[2].Onde = "EXTRACT(YEAR_MONTH FROM Original.DataHoraEmissao) <> EXTRACT(YEAR_MONTH FROM Doc.DataHoraEmissao)";
    // Msg is here the replaced document's message and supplies the values, so the reply that dates
    // the authorisation has to be named apart.
    q[2].MensagemRetorno = "MsgDoc";
    // The emission and boarding dates come from the values kept for the replaced document's
    // message, and are NULL if none were kept.
    q[2].Emissao = "MsgValor.DataEmissao";
    q[2].Embarque = "MsgValor.DataEmbarque";
    q[2].Chave = "ChaveOriginal.Chave";
    q[2].TipoSubstituicao = "Original.TipoSubstituicao";
    q[2].Situacao = "Original.Situacao";
    q[2].Evento = "'Fora do mês'";
    q[2].Mes = "NULL";
    q[2].MesOriginal = "NULL";
    q[2].ChaveOriginal = "NULL";
    // Index 3 takes the cancellations registered in the month of emission and index 4 the others.
    // A ticket issued on 30 March and cancelled on 2 April falls in 4, as 202404 differs from
    // 202403.
    for (int i : {3, 4}) {
        q[i].From = cancelamento;
        q[i].Onde = i == 3 ? "Evento.TipoEvento = 'CANCELAMENTO' AND EXTRACT(YEAR_MONTH FROM Evento.DataHoraRegistro)"
                             " = EXTRACT(YEAR_MONTH FROM Doc.DataHoraEmissao)"
                           : "Evento.TipoEvento = 'CANCELAMENTO' AND EXTRACT(YEAR_MONTH FROM Evento.DataHoraRegistro)"
                             " <> EXTRACT(YEAR_MONTH FROM Doc.DataHoraEmissao)";
        // derivar compares this text letter by letter, accent included, to choose the suffix of a
        // cancelled situation; a change here must be made there too.
        q[i].Evento = i == 3 ? "'Dentro do mês'" : "'Fora do mês'";
        // The row is dated by the cancellation, in the emission and authorisation columns alike.
        // The true emission date goes to DataDeEmissaoCancelado, where ConsultarNumerosDemoBPe
        // looks for it.
        q[i].Emissao = "DATE(Evento.DataHoraRegistro)";
        q[i].Autorizacao = "DATE(Evento.DataHoraRegistro)";
        q[i].Cancelado = "DATE(Doc.DataHoraEmissao)";
        // Period, order and divergence follow the event as well, so a statement of April shows
        // what was cancelled in April, whenever it was issued.
        q[i].DataPeriodo = "Evento.DataHoraRegistro";
        q[i].DataOrdem = "Evento.DataHoraRegistro";
        q[i].DataDivergencia = "Evento.DataHoraRegistro";
    }
    return q;
}

// The single query of the boarding period. It sets no condition on the situation, so documents in
// any situation come in together.
TConsulta consultaEmbarque()
{
    TConsulta c;
    c.From = R"(BPe.BPe AS Doc
          JOIN BPe.Transacao AS Msg ON Msg.Id = Doc.Transacao_Id
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          LEFT JOIN BPe.BPe AS Substituido ON Substituido.Id = Doc.BPESubstituido_Id)";
    // Always true: sql() needs a first condition to which the period and the other filters are
    // added.
    c.Onde = "1 = 1";
    c.DataPeriodo = "Doc.DataHoraEmbarque";
    c.DataOrdem = "Doc.DataHoraEmbarque";
    // The company, model, series and authorisation columns come out NULL, but the ticket is still
    // joined, so the agency and ticket type filters go on working.
    c.ComPassagem = false;
    c.PorChave = false;
    return c;
}

using TLinhaDemoBPe = std::vector<Variant>;

// The columns of the query into the result's order (the query ends with its order columns).
TLinhaDemoBPe linha(const DataSet& q, const std::vector<Field*>& origem, std::vector<RepeatedText>& anteriores)
{
    // origem runs parallel to kCampos, with a null pointer where the query lacks the column. One
    // cell is added for each entry whatever happens, or the later cells would slip into the wrong
    // fields.
    TLinhaDemoBPe l;
    l.reserve(origem.size());
    for (std::size_t i = 0; i < origem.size(); ++i) {
        // The derived columns are not read.
        if (!origem[i]) {
            // Money with no value becomes zero instead of null.
            l.push_back(kCampos[i].Tipo == ftCurrency ? Variant(Currency()) : Variant::null());
            continue;
        }
        const Field& f = *origem[i];
        if (kCampos[i].Tipo == ftString) {
            // Each text column has its own RepeatedText, kept from row to row of one query, so the
            // index must stay that of the column. The function passed in keeps a null text null.
            l.push_back(anteriores[i].read(
                q, f, [](const Field& t) { return t.IsNull() ? Variant::null() : Variant(t.AsString()); }));
        } else if (f.IsNull())
            l.push_back(kCampos[i].Tipo == ftCurrency ? Variant(Currency()) : Variant::null());
        else if (kCampos[i].Tipo == ftCurrency)
            l.push_back(Variant(f.AsCurrency()));
        else
            l.push_back(f.Value());
    }
    return l;
}

// Also true for ICMS_Percentual, a rate held in a money column, which is why agrupar has to
// exclude it by its index.
bool dinheiro(int i)
{
    return kCampos[i].Tipo == ftCurrency;
}

// Lets sums and differences treat a null cell as zero.
Currency moeda(const Variant& v)
{
    return v.isNullOrUnassigned() ? Currency() : v.toCurrency();
}

// The issuer's and situation's group of each query: the money summed but the ICMS rate, the rest
// from the group's first document, in the order the groups first appear.
std::vector<TLinhaDemoBPe> agrupar(std::vector<TLinhaDemoBPe> linhas)
{
    // Runs before derivar, so the situation is still the bare one of the query and the derived
    // amounts come from the group's totals, with the CST of its first document.
    const int cnpj = indice("Empresa_CNPJ"), situacao = indice("SEFAZ_Situacao"), aliquota = indice("ICMS_Percentual");
    std::vector<TLinhaDemoBPe> grupos;
    QHash<QString, std::size_t> posicao;
    for (TLinhaDemoBPe& l : linhas) {
        // The null character keeps the two parts apart: without it "12" with "3" and "1" with "23"
        // would make the same key.
        const QString chave = l[std::size_t(cnpj)].toString() + QChar(0) + l[std::size_t(situacao)].toString();
        const auto it = posicao.constFind(chave);
        if (it == posicao.constEnd()) {
            // The size before the insertion is the index the new group is about to take, so this
            // has to come before push_back.
            posicao.insert(chave, grupos.size());
            grupos.push_back(std::move(l));
            continue;
        }
        TLinhaDemoBPe& g = grupos[*it];
        // Two documents of 100.00 and 50.00 at a rate of 12 leave a group of 150.00, still at 12.
        for (std::size_t i = 0; i < g.size(); ++i)
            if (dinheiro(int(i)) && int(i) != aliquota)
                g[i] = Variant(moeda(g[i]) + moeda(l[i]));
    }
    return grupos;
}

// The columns each row derives as it is taken in.
void derivar(TLinhaDemoBPe& l, bool PorEmissao)
{
    // The columns by name, found once.
    static const auto coluna = [](const char* nome) { return std::size_t(indice(nome)); };
    static const std::size_t cfop = coluna("CFOP"), ufOrigem = coluna("UFOrigem"), ufDestino = coluna("UFDestino"),
                             situacao = coluna("SEFAZ_Situacao"), evento = coluna("EventoDentroForaMes"),
                             cst = coluna("CSTBPe"), tarifa = coluna("Valor_Tarifa"),
                             descontos = coluna("Valor_Descontos"), base = coluna("Valor_BaseCalculo"),
                             pago = coluna("Valor_Pago"), isentasCol = coluna("ValorIsentas"),
                             outrosCol = coluna("ValorOutros");
    // Set by whether the trip leaves its state: SP to RJ gives 6357, SP to SP gives 5357.
    l[cfop] = l[ufOrigem].toString() != l[ufDestino].toString() ? QStringLiteral("6357") : QStringLiteral("5357");
    // The event text has to be read together with PorEmissao: by boarding date a cancelled row
    // always gets the second suffix. Once a suffix is added the text no longer equals CANCELADO,
    // so a second pass would not add another.
    if (l[situacao].toString() == QLatin1String("CANCELADO"))
        l[situacao] = l[situacao].toString()
                      + (PorEmissao && l[evento].toString() == QStringLiteral("Dentro do mês")
                             ? QStringLiteral(" - DENTRO DO MÊS")
                             : QStringLiteral(" - FORA DO MÊS"));
    Currency isentas, outros;
    // Splits the amount paid into base, exempt and other. With a fare of 100, a discount of 10, a
    // base of 60 and 95 paid, the exempt part is 100 - 10 - 60 = 30 and the other is 95 - 60 - 30
    // = 5; the three add up to 95 again. The order matters, since outros uses isentas.
    if (l[cst].toString() == QLatin1String("20")) {
        isentas = (moeda(l[tarifa]) - moeda(l[descontos])) - moeda(l[base]);
        outros = (moeda(l[pago]) - moeda(l[base])) - isentas;
    }
    // Written for every row, so a CST other than 20 leaves both at zero.
    l[isentasCol] = Variant(isentas);
    l[outrosCol] = Variant(outros);
}

} // namespace demoBPe

// The states run in the order of their two letters, which open each text. The list is built on the
// first call and lives until the program ends, so the reference can be kept.
const std::vector<const char*>& ItensUFBPe()
{
    static const std::vector<const char*> itens{"",
                                                "AC - ACRE",
                                                "AL - ALAGOAS",
                                                "AM - AMAZONAS",
                                                "AP - AMAPÁ",
                                                "BA - BAHIA",
                                                "CE - CEARÁ",
                                                "DF - DISTRITO FEDERAL",
                                                "ES - ESPÍRITO SANTO",
                                                "GO - GOIÁS",
                                                "MA - MARANHÃO",
                                                "MG - MINAS GERAIS",
                                                "MS - MATO GROSSO DO SUL",
                                                "MT - MATO GROSSO",
                                                "PA - PARÁ",
                                                "PB - PARAÍBA",
                                                "PE - PERNAMBUCO",
                                                "PI - PIAUÍ",
                                                "PR - PARANÁ",
                                                "RJ - RIO DE JANEIRO",
                                                "RN - RIO GRANDE DO NORTE",
                                                "RO - RONDÔNIA",
                                                "RR - RORAIMA",
                                                "RS - RIO GRANDE DO SUL",
                                                "SC - SANTA CATARINA",
                                                "SE - SERGIPE",
                                                "SP - SÃO PAULO",
                                                "TO - TOCANTINS"};
    return itens;
}

// Stops at the first failure and returns the parameter's name with the message for the user;
// nullopt means the parameters pass. CarregarDemoBPe does not call it, so whoever loads has to
// check first.
std::optional<TFalhaDemoBPe> ConferirDemoBPe(const TParametrosDemoBPe& P)
{
    // An access key makes the period optional and skips the remaining checks, the CNPJ's included.
    if (!P.ChaveAcesso.trimmed().isEmpty())
        return std::nullopt;
    const QString branco = QStringLiteral("O campo '%1' não pode ficar em branco.");
    if (!!P.DataInicial.isZero())
        return TFalhaDemoBPe{QStringLiteral("DataInicial"), branco.arg(QStringLiteral("Data inicial"))};
    if (!!P.DataFinal.isZero())
        return TFalhaDemoBPe{QStringLiteral("DataFinal"), branco.arg(QStringLiteral("Data final"))};
    // Compares days alone: an initial date at 18:00 and a final one at 08:00 of the same day pass,
    // in keeping with dataSql, which spreads the period over whole days.
    if (P.DataInicial.datePart() > P.DataFinal.datePart())
        return TFalhaDemoBPe{QStringLiteral("DataInicial"), QStringLiteral("Período inválido.")};
    // An empty CNPJ is accepted and sets no filter.
    if (!P.CNPJ.isEmpty() && !ValidCNPJ(P.CNPJ))
        return TFalhaDemoBPe{QStringLiteral("CNPJ"), QStringLiteral("Número de CNPJ inválido: %1").arg(P.CNPJ)};
    return std::nullopt;
}

// An empty result with the same fields and money format as a loaded one, so a grid can be bound
// before any query runs. The caller owns it.
std::unique_ptr<TKyClientDataSet> CriarResultadoDemoBPe()
{
    auto r = std::make_unique<TKyClientDataSet>();
    r->Criar(demoBPe::campos());
    for (const demoBPe::TCampo& d : demoBPe::kCampos)
        if (d.Tipo == ftCurrency)
            r->FieldByName(QLatin1String(d.Nome)).setDisplayFormat(QStringLiteral("#,##0.00"));
    return r;
}

// Follows the order of the chosen list. The names are those of kCampos, ready for finding the
// fields of either dataset.
QStringList DemoBPeCamposVisiveis(bool Sintetico)
{
    QStringList l;
    if (Sintetico)
        for (const char* c : demoBPe::kSintetico)
            l << QLatin1String(c);
    else
        for (const char* c : demoBPe::kAnalitico)
            l << QLatin1String(c);
    return l;
}

// Runs nothing: it returns the texts in the order the loader executes them.
std::vector<TSqlDemoBPe> SqlDemoBPe(const TParametrosDemoBPe& P)
{
    const std::vector<demoBPe::TConsulta> consultas =
        P.Periodo == TPeriodoBPe::Emissao ? demoBPe::consultasEmissao() : std::vector{demoBPe::consultaEmbarque()};
    std::vector<TSqlDemoBPe> r;
    for (const demoBPe::TConsulta& c : consultas) {
        TSqlDemoBPe s;
        // sql() fills the binds while it writes the text. Each query gets its own set, since the
        // same names, such as DataInicial, come back in every one.
        s.Sql = demoBPe::sql(c, P, s.Binds);
        r.push_back(std::move(s));
    }
    return r;
}

// Runs the queries one after another and returns a dataset the caller owns. Continuar is asked
// before each row is taken, and may be empty; once it answers false, the rows already read are
// still grouped, derived and returned, so a stopped load gives a partial statement and not a null.
std::unique_ptr<TKyClientDataSet> CarregarDemoBPe(SqlConnection& Conexao, const TParametrosDemoBPe& P,
                                                  const std::function<bool()>& Continuar)
{
    const bool porEmissao = P.Periodo == TPeriodoBPe::Emissao;
    std::vector<demoBPe::TLinhaDemoBPe> todas;
    bool parar = false;
    for (const TSqlDemoBPe& c : SqlDemoBPe(P)) {
        auto q = KyOpenQuery(Conexao, c.Sql, c.Binds);
        // These pointers belong to the open query and are looked up once for it, so they must not
        // outlive this turn of the loop.
        std::vector<Field*> origem;
        for (const demoBPe::TCampo& d : demoBPe::kCampos)
            origem.push_back(q->FindField(QLatin1String(d.Nome)));
        std::vector<demoBPe::TLinhaDemoBPe> linhas;
        std::vector<RepeatedText> anteriores(origem.size());
        for (q->First(); !q->Eof(); q->Next()) {
            if (Continuar && !Continuar()) {
                // The break leaves just the row loop; the flag then keeps the next queries from
                // running.
                parar = true;
                break;
            }
            linhas.push_back(demoBPe::linha(*q, origem, anteriores));
        }
        // Grouping goes query by query, so one issuer may have a CANCELADO group from the
        // cancellations of the month and another from the rest, and derivar can then name each
        // correctly.
        if (P.Sintetico)
            linhas = demoBPe::agrupar(std::move(linhas));
        for (demoBPe::TLinhaDemoBPe& l : linhas) {
            demoBPe::derivar(l, porEmissao);
            todas.push_back(std::move(l));
        }
        // Tested after the rows have been moved to todas, so that what was read is not lost.
        if (parar)
            break;
    }
    auto r = std::make_unique<TKyClientDataSet>();
    // The rows are moved in whole, without matching names, which works because linha builds its
    // cells in the order that campos() declares the fields.
    r->Criar(demoBPe::campos(), std::move(todas));
    for (const demoBPe::TCampo& d : demoBPe::kCampos)
        if (d.Tipo == ftCurrency)
            r->FieldByName(QLatin1String(d.Nome)).setDisplayFormat(QStringLiteral("#,##0.00"));
    return r;
}

// Looks for holes in the numbering and returns one sentence for each, or a single one when there
// are none. It changes the dataset it is given: the index by number stays set and the cursor ends
// on the first record.
QString ConsultarNumerosDemoBPe(TKyClientDataSet& Resultado, const TParametrosDemoBPe& P)
{
    // BPe_Numero is text, but the query pads it to 10 digits, so its text order is the numeric
    // one: "0000000099" comes before "0000000100".
    Resultado.setIndexFieldNames(QStringLiteral("BPe_Numero"));
    // A missing bound becomes an invalid QDate, which the test below ignores.
    const QDate inicio = !P.DataInicial.isZero() ? P.DataInicial.toQDate() : QDate();
    const QDate fim = !P.DataFinal.isZero() ? P.DataFinal.toQDate() : QDate();
    QString linhas;
    bool primeira = true;
    qint64 anterior = 0;
    QString serieAnterior;
    for (Resultado.First(); !Resultado.Eof(); Resultado.Next()) {
        const QString serie = Resultado.FieldByName(QStringLiteral("Serie")).AsString();
        const QString situacao = Resultado.FieldByName(QStringLiteral("SEFAZ_Situacao")).AsString();
        // A row skipped here leaves the previous number and series untouched, so the next row is
        // compared with the last one that counted.
        if (serie.isEmpty() || situacao == QStringLiteral("CANCELADO - FORA DO MÊS"))
            continue;
        // The row is dated by its cancellation, so the emission date decides here: the number
        // counts if it was issued within the period, and a row with no emission date is skipped.
        if (situacao == QStringLiteral("CANCELADO - DENTRO DO MÊS")) {
            const Field& f = Resultado.FieldByName(QStringLiteral("DataDeEmissaoCancelado"));
            const QDate d = f.IsNull() ? QDate() : f.AsDateTime().toQDate();
            if (!d.isValid() || (inicio.isValid() && d < inicio) || (fim.isValid() && d > fim))
                continue;
        }
        const qint64 numero = Resultado.FieldByName(QStringLiteral("BPe_Numero")).AsString().toLongLong();
        // Compares with the previous counted row, if it has the same series: 120 followed by 125
        // reports 121 to 124. A repeated number or the next in sequence reports nothing. Each
        // sentence ends in a carriage return.
        if (!primeira && serie == serieAnterior && numero > anterior + 1)
            linhas += QStringLiteral("Números não utilizados: %1 até %2 série %3\r")
                          .arg(anterior + 1)
                          .arg(numero - 1)
                          .arg(serie);
        primeira = false;
        anterior = numero;
        serieAnterior = serie;
    }
    Resultado.First();
    return linhas.isEmpty() ? QStringLiteral("Todos os números foram utilizados.") : linhas;
}
