/*
 * Gathers tickets and occurrences into daily document checks, one per company, agency and day, and
 * tracks how far each has been verified. GerarResumo runs the query of each document kind, sends
 * batches to TGeradorConferencia and writes the resulting situations into a grid with one column
 * per day. CarregarItens and CarregarHistorico read a day's items and an item's past, and
 * GravarSituacao records a new situation and recomputes the check's. Item situations are appended
 * as history, the highest Id being the current one. Writers lock the check's row first, which puts
 * concurrent changes to the same check in turn.
 */
#include "ConferenciaDocumento.h"

#include "Exception.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SeccionamentosFiltro.h"
#include "SqlConnection.h"

#include <QHash>
#include <QStringList>
#include <map>
#include <tuple>

namespace conferencia {

// These words are stored in the database, and the SQL below repeats 'Pendente' as a literal, so a
// changed text has to be changed there too and in existing rows.
const QString SPendente = QStringLiteral("Pendente");
const QString SRecebido = QStringLiteral("Recebido");
const QString SConferido = QStringLiteral("Conferido");

namespace {

// The texts of one document kind: progress messages, the kind's name and the prefix of its query
// errors. Tipo is more than a label, as it is also the search key in ConferenciaDocumentoTipo.
struct TEtapa {
    const char* Buscando;
    const char* Tipo;
    const char* Nenhum; // null: nothing said
    const char* Falha;
};

// Indexed by the numeric value of TEspecieDocumento, so the rows must keep the order of the enum.
// A new kind needs a row here and a higher kTiposDocumento.
const TEtapa kEtapas[kTiposDocumento] = {
    {"Buscando informações das passagens", "Passagem", "Não existe passagens configuradas",
     "Problemas ao consultar dados: "},
    {"Buscando informações das passagens canceladas", "Cancelamento", "Não existe passagens canceladas",
     "Problemas ao consultar dados: "},
    {"Buscando informações das passagens devolvidas", "SCD Emitido", "Não existe passagens devolvidas",
     "Problemas ao consultar dados: "},
    {"Buscando informações das passagens devolvidas", "SCD Baixado", "Não existe passagens devolvidas",
     "Problemas ao consultar dados: "},
    {"Buscando informações das passagens substituidas", "Substituição", "Não existe passagens com substituição",
     "Problemas ao consultar dados das passagens substituidas: "},
    {"Buscando informações das ocorrências", "Ocorrência", nullptr, "Problemas ao consultar dados: "},
};

// A failure named by what it was doing (a cancel passes as it is).
template <class F> auto comPrefixo(const char* Prefixo, F&& Passo)
{
    try {
        // Passes on whatever Passo returns, or nothing at all. The EAbort handler has to stand
        // before the general one, or a cancel could be turned into an ordinary error.
        return Passo();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        // Only the text survives in the new exception. Code that needs to know the kind of a
        // server error, such as a deadlock, must therefore run inside Passo.
        throw Exception(QString::fromUtf8(Prefixo) + e.message());
    }
}

// A transaction's steps retried on a deadlock, a failure named by the step it stopped at: the
// server's errors keep their kind inside the rounds, so that the retry still knows them.
template <class F> void emEtapas(SqlConnection& Conexao, const char*& Etapa, F&& Passos)
{
    // Etapa is a reference to the caller's pointer: the steps set it before a statement and clear
    // it after, and its value at the moment of failure names the step. Null leaves the error as it
    // was.
    Etapa = nullptr;
    try {
        // Passos may run more than once, so it has to recompute what it leaves in captured
        // variables instead of building on an earlier round.
        KyRetryOnDeadlock(Conexao, Passos);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        if (!Etapa)
            throw;
        // The prefix is added outside the retry. A failed item insert, for instance, reads
        // "Problemas ao inserir dados da conferencia do documento item: " followed by the server's
        // message.
        throw Exception(QString::fromUtf8(Etapa) + e.message());
    }
}

// Builds the optional conditions and appends their values to Binds. A typed code wins over a list
// of ids, and for agencies the sector filter counts only when both are empty. The column names
// depend on Tipo because the occurrence query uses other table aliases than the ticket query.
QString filtros(TEspecieDocumento Tipo, const TParametrosConferencia& P, SqlBinds& Binds)
{
    const bool ocorrencia = Tipo == TEspecieDocumento::Ocorrencia;
    QStringList r;
    if (!P.Empresa.trimmed().isEmpty()) {
        r << (ocorrencia ? QStringLiteral("Empresa.Codigo = :Empresa") : QStringLiteral("Passagem.Empresa = :Empresa"));
        Binds.push_back({"Empresa", P.Empresa.trimmed()});
    } else if (!P.Empresas.isEmpty()) {
        // The ids are written into the SQL text itself, which works because the list holds
        // integers; typed codes go through binds.
        r << QStringLiteral("Empresa.Id IN (%1)").arg(ListaInteiros(P.Empresas));
    }
    const QString agencia = ocorrencia ? QStringLiteral("Seccionamento") : QStringLiteral("Agencia");
    if (!P.Agencia.trimmed().isEmpty()) {
        r << agencia + QStringLiteral(".Codigo = :Agencia");
        Binds.push_back({"Agencia", P.Agencia.trimmed()});
    } else if (!P.Agencias.isEmpty()) {
        r << QStringLiteral("%1.Id IN (%2)").arg(agencia, ListaInteiros(P.Agencias));
    } else if (!P.FiltroSetor.isEmpty()) {
        // The sector filter arrives with a placeholder for the agency column, since its author
        // cannot know the alias: it becomes Agencia.Id for tickets and Seccionamento.Id for
        // occurrences.
        r << QString(P.FiltroSetor).replace(QStringLiteral("<agency column>"), agencia + QStringLiteral(".Id"));
    }
    // Ticket types narrow the first kind only; cancellations, returns and substitutions come in
    // whatever their type.
    if (Tipo == TEspecieDocumento::Passagem && !P.TiposBilhete.isEmpty()) {
        QList<Variant> tipos;
        for (const QString& t : P.TiposBilhete)
            tipos << Variant(t);
        r << QStringLiteral("Passagem.TipoBilh IN (%1)").arg(KyBindList("TipoBilh", tipos, Binds));
    }
    // Starts with AND because both queries already have a WHERE. Company 00012 with agency 0003
    // gives " AND Passagem.Empresa = :Empresa AND Agencia.Codigo = :Agencia"; no filter gives an
    // empty text.
    return r.isEmpty() ? QString() : QStringLiteral(" AND ") + r.join(QStringLiteral(" AND "));
}

// The newest situation of each item of the check, the least advanced first.
QString menosAvancada(const QStringList& Situacoes, const QString& Atual)
{
    // The order of this list is the rule: one pending item keeps the check pending. {Conferido,
    // Recebido} gives Recebido, and a list with none of the three words, or an empty one, leaves
    // Atual.
    for (const QString& s : {SPendente, SRecebido, SConferido})
        if (Situacoes.contains(s))
            return s;
    return Atual;
}

} // namespace

// Tipo must be a valid index into kEtapas; the value is not checked.
QString TextoTipo(TEspecieDocumento Tipo)
{
    return QString::fromUtf8(kEtapas[int(Tipo)].Tipo);
}

// Normalises a typed ticket type to two digits: "7" becomes "07" and " 12 " becomes "12", while
// "123", "A1" and blanks give an empty text.
QString CodigoTipoBilhete(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return {};
    // isDigit also accepts digits of other scripts, so the code point test keeps only ASCII ones.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return {};
    return t.rightJustified(2, QLatin1Char('0'));
}

// Returns the query of one document kind with the same eight output columns for tickets and
// occurrences, so that GerarResumo reads both alike. The values are appended to Binds, which must
// be passed along with the text. The ORDER BY of both queries keeps documents of the same agency,
// company and day next to each other, and the batching in GerarResumo depends on that.
QString ConsultaDocumentos(TEspecieDocumento Tipo, const TParametrosConferencia& P, SqlBinds& Binds)
{
    // Both days are included, as BETWEEN takes its limits in.
    Binds.push_back({"DataVendaInicial", TDateTime::fromQDate(P.DataInicial), ftDate});
    Binds.push_back({"DataVendaFinal", TDateTime::fromQDate(P.DataFinal), ftDate});
    // Occurrences come from a table of their own and return here, before the ticket conditions.
    // Only confirmed ones count.
    if (Tipo == TEspecieDocumento::Ocorrencia)
        return QStringLiteral(R"(
            SELECT OcorrenciaMovimento.Id AS Documento_Id, OcorrenciaMovimento.DataMovimento AS DataCompetencia,
                   OcorrenciaMovimento.Empresa_Id, Empresa.Codigo AS Empresa_Codigo, PessoaEmp.NomeUsual AS Empresa_Nome,
                   Seccionamento.Id AS Agencia_Id, Seccionamento.Codigo AS Agencia_Codigo,
                   Seccionamento.Nome AS Agencia_Nome
              FROM OcorrenciaMovimento
              LEFT JOIN PessoaEmpresa Empresa ON Empresa.Pessoa_Id = OcorrenciaMovimento.Empresa_Id
              LEFT JOIN Pessoa PessoaEmp ON PessoaEmp.Id = OcorrenciaMovimento.Empresa_Id
              LEFT JOIN Seccionamento ON Seccionamento.Id = OcorrenciaMovimento.Seccionamento_Id
             WHERE OcorrenciaMovimento.DataMovimento BETWEEN :DataVendaInicial AND :DataVendaFinal
               AND OcorrenciaMovimento.Confirmado = 1)")
               + filtros(Tipo, P, Binds)
               + QStringLiteral(" ORDER BY Empresa.Codigo, OcorrenciaMovimento.DataMovimento, Seccionamento.Codigo,"
                                " OcorrenciaMovimento.Id");

    QString condicao;
    // True for a ticket that is the main one of a link of type 3. It separates two uses of status
    // 'D': with the link the ticket is a substitution, without it a return, so no ticket falls
    // under both.
    const char* const vinculoPrincipal = "EXISTS (SELECT 1 FROM PassagemVinculo Vinculo"
                                         " WHERE Vinculo.Passagem_Id_Principal = Passagem.Id AND Vinculo.Tipo = 3)";
    // Looks for an SCD return that holds the ticket, and the placeholder decides on its
    // settlement: NOT keeps returns with no settlement, an empty text those that have one. The
    // settlement may belong to any item of the same return, not just to this ticket.
    const char* const devolucaoSCD =
        "EXISTS (SELECT 1 FROM DevolucaoPassagemItem DevItem"
        " JOIN DevolucaoPassagem Dev ON Dev.Id = DevItem.DevolucaoPassagem_Id"
        " WHERE DevItem.MVDQA50_Id = Passagem.Id AND Dev.Situacao = 'SCD' AND %1 EXISTS (SELECT 1"
        " FROM DevolucaoPassagemBaixaSCD Baixa JOIN DevolucaoPassagemItem BaixaItem"
        " ON BaixaItem.Id = Baixa.DevolucaoPassagemItem_Id WHERE BaixaItem.DevolucaoPassagem_Id = Dev.Id))";
    switch (Tipo) {
    case TEspecieDocumento::Passagem:
        condicao = QStringLiteral("TRIM(Passagem.SitBilh) IN ('N', 'E') AND TRIM(Passagem.Modelo) = 'VOUCHER'");
        break;
    case TEspecieDocumento::Cancelamento: condicao = QStringLiteral("TRIM(Passagem.SitBilh) = 'C'"); break;
    case TEspecieDocumento::SCDEmitido:
    case TEspecieDocumento::SCDBaixado:
        // The inner placeholder is filled before the text goes into the outer one, and the two
        // outer values are replaced in a single arg call, so that neither can disturb the other's
        // markers.
        condicao = QStringLiteral("TRIM(Passagem.SitBilh) = 'D' AND NOT %1 AND %2")
                       .arg(QLatin1String(vinculoPrincipal),
                            QString::fromLatin1(devolucaoSCD)
                                .arg(Tipo == TEspecieDocumento::SCDEmitido ? QStringLiteral("NOT") : QString()));
        break;
    case TEspecieDocumento::Substituicao:
        condicao = QStringLiteral("TRIM(Passagem.SitBilh) = 'D' AND %1").arg(QLatin1String(vinculoPrincipal));
        break;
    // Already returned above; the case is here so that the switch names each kind.
    case TEspecieDocumento::Ocorrencia: break;
    }
    // A ticket is gathered only when its operator is an employee with a user account.
    return QStringLiteral(R"(
        SELECT Passagem.Id AS Documento_Id, Passagem.Venda AS DataCompetencia,
               Empresa.Pessoa_Id AS Empresa_Id, Empresa.Codigo AS Empresa_Codigo, PessoaEmp.NomeUsual AS Empresa_Nome,
               Agencia.Id AS Agencia_Id, Agencia.Codigo AS Agencia_Codigo, Agencia.Nome AS Agencia_Nome
          FROM RoDaz.MVDQA50 Passagem
          JOIN VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id
          JOIN Venda ON Venda.Id = VendaItemBPe.Venda_Id
          JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
          JOIN Seccionamento Agencia ON Agencia.Codigo = Passagem.CodAgExt
          JOIN PessoaEmpresa Empresa ON Empresa.Codigo = Passagem.Empresa
          JOIN Pessoa PessoaEmp ON PessoaEmp.Id = Empresa.Pessoa_Id
         WHERE Passagem.Venda BETWEEN :DataVendaInicial AND :DataVendaFinal
           AND Venda.Confirmada = 1
           AND NOT EXISTS (SELECT 1 FROM VendaCancelamento WHERE VendaCancelamento.Venda_Id = Venda.Id)
           AND EXISTS (SELECT 1 FROM PessoaFuncionario Funcionario
                         JOIN Usuarios ON Usuarios.Pessoa_Id_Funcionario = Funcionario.Pessoa_Id
                        WHERE Funcionario.CodigoZVD = Passagem.Operador)
           AND )")
           + condicao + filtros(Tipo, P, Binds)
           + QStringLiteral(" ORDER BY Passagem.CodAgExt, Passagem.Empresa, Passagem.Venda, Passagem.Id");
}

// Creates the summary's columns: company, agency and, for each day of the month, a visible cell, a
// hidden situation and a hidden date. The grid always has 31 days, whatever the month.
void CriarCamposResumoConferencia(TKyClientDataSet& Lista)
{
    std::vector<TKyCampoMemoria> campos = {
        {"Empresa_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Empresa_Codigo", ftString, 5, "Emp. Código", 8, coSomenteLeitura},
        {"Empresa_Nome", ftString, 50, "Empresa Nome", 25, coSomenteLeitura},
        {"Agencia_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Agencia_Codigo", ftString, 10, "Ag. Código", 8, coSomenteLeitura},
        {"Agencia_Nome", ftString, 50, "Agência Nome", 25, coSomenteLeitura},
    };
    // The names and captions outlive the call: the field table keeps the pointers.
    static const std::vector<QByteArray> nomes = [] {
        // Four runs of 31 texts in one vector: day names at 0 to 30, situation names at 31 to 61,
        // date names at 62 to 92 and captions at 93 to 123. The loops below rely on these offsets.
        std::vector<QByteArray> r;
        for (int d = 1; d <= 31; ++d)
            r.push_back(CampoDia(d).toLatin1());
        for (int d = 1; d <= 31; ++d)
            r.push_back(CampoSituacao(d).toLatin1());
        for (int d = 1; d <= 31; ++d)
            r.push_back(CampoData(d).toLatin1());
        for (int d = 1; d <= 31; ++d)
            r.push_back(QByteArray::number(d));
        return r;
    }();
    // Day 1 takes its name from index 0 and its caption "1" from 93; day 31 takes indexes 30 and
    // 123.
    for (int d = 0; d < 31; ++d)
        campos.push_back({nomes[std::size_t(d)].constData(), ftString, 10, nomes[std::size_t(93 + d)].constData(), 3,
                          coSomenteLeitura});
    // The hidden situation field is the one GerarResumo writes and compares; it is wide enough for
    // the three situation words.
    for (int d = 0; d < 31; ++d)
        campos.push_back({nomes[std::size_t(31 + d)].constData(), ftString, 20, nullptr, 0, coOculto});
    for (int d = 0; d < 31; ++d)
        campos.push_back({nomes[std::size_t(62 + d)].constData(), ftDate, 0, nullptr, 0, coOculto});
    Lista.Criar(campos);
    // FindKey in GerarResumo passes company and agency in this same order, so the index and the
    // call must change together.
    Lista.setIndexFieldNames(QStringLiteral("Empresa_Id;Agencia_Id"));
}

// ---- Recording the documents

struct TGeradorConferencia::TDados {
    SqlConnection& Conexao;
    int Usuario_Id;
    // Checks already found by this generator, keyed by company, agency and Julian day, with the
    // row's Id as value. Entries are added only after their transaction has succeeded.
    std::map<std::tuple<int, int, qint64>, int> Conferencias;
    // Ids of the document kinds by their text, so that each is looked up once per generator.
    QHash<QString, int> Tipos;
    TDados(SqlConnection& c, int u) : Conexao(c), Usuario_Id(u) {}
};

TGeradorConferencia::TGeradorConferencia(SqlConnection& Escrita, int Usuario_Id)
    : d(std::make_unique<TDados>(Escrita, Usuario_Id))
{
}

TGeradorConferencia::~TGeradorConferencia() = default;

// Records one document in the check of its company, agency and day, creating the check if needed,
// and returns the check's situation afterwards. Repeating the call for a recorded document adds
// nothing and leaves the situation as it is.
QString TGeradorConferencia::AdicionarDocumento(TEspecieDocumento Tipo, const TDocumento& D)
{
    SqlConnection& c = d->Conexao;
    const QString texto = TextoTipo(Tipo);
    // A missing key gives 0, which here stands for "not looked up yet", as it does for a kind the
    // table lacks.
    int tipoId = d->Tipos.value(texto);
    if (!tipoId) {
        tipoId =
            KyScalar(c, QStringLiteral("SELECT Id FROM ConferenciaDocumentoTipo WHERE Situacao = :S"), {{"S", texto}})
                .toInt();
        if (!tipoId)
            throw Exception(QStringLiteral("Situação do tipo de documento não encontrado: ") + texto);
        d->Tipos.insert(texto, tipoId);
    }
    const auto chave = std::make_tuple(D.Empresa_Id, D.Agencia_Id, qint64(D.Data.toJulianDay()));
    const TDateTime dia = TDateTime::fromQDate(D.Data);
    QString situacao;
    int conferencia = 0;
    const char* etapa = nullptr;
    // On a deadlock the whole block runs again. It therefore takes the check's id afresh from the
    // map, which holds nothing of the round rolled back, and reads the situation again from the
    // locked row.
    emEtapas(c, etapa, [&] {
        const auto conhecida = d->Conferencias.find(chave);
        conferencia = conhecida == d->Conferencias.end() ? 0 : conhecida->second;
        // An ignored insert means that the row exists already, so the id is not taken from the
        // insert but read by the key afterwards.
        if (!conferencia) {
            // Two workstations generating the same day: the unique key keeps one check.
            etapa = "Problemas ao inserir dados da conferencia do documento: ";
            KyExecSQL(c,
                      QStringLiteral("INSERT IGNORE INTO ConferenciaDocumento (Empresa_Id, Seccionamento_Id,"
                                     " DataCompetencia, Situacao) VALUES (:E, :S, :D, 'Pendente')"),
                      {{"E", D.Empresa_Id}, {"S", D.Agencia_Id}, {"D", dia, ftDate}});
            etapa = nullptr;
        }
        // The check's row locked: its items and their first rows are written one workstation at a time.
        auto q = conferencia
                     ? KyOpenQuery(
                         c, QStringLiteral("SELECT Id, Situacao FROM ConferenciaDocumento WHERE Id = :I FOR UPDATE"),
                         {{"I", conferencia}})
                     : KyOpenQuery(c,
                                   QStringLiteral("SELECT Id, Situacao FROM ConferenciaDocumento WHERE Empresa_Id = :E"
                                                  " AND Seccionamento_Id = :S AND DataCompetencia = :D FOR UPDATE"),
                                   {{"E", D.Empresa_Id}, {"S", D.Agencia_Id}, {"D", dia, ftDate}});
        // With a remembered id this finds the same row again; after an insert it picks up the row
        // whoever created it.
        conferencia = q->IsEmpty() ? 0 : q->FieldByName("Id").AsInteger();
        if (!conferencia)
            throw Exception(QStringLiteral("Conferencia documento não encontrado"));
        situacao = q->FieldByName("Situacao").AsString();
        // Tickets and occurrences come from separate tables and may share an Id, so the flag is
        // stored with the reference to tell them apart.
        const int ocorrencia = Tipo == TEspecieDocumento::Ocorrencia ? 1 : 0;
        etapa = "Problemas ao inserir dados da conferencia do documento item: ";
        // The count of inserted rows tells new from known: 1 for a new item, 0 when the insert was
        // ignored.
        const std::int64_t novo =
            KyExecSQL(c,
                      QStringLiteral("INSERT IGNORE INTO ConferenciaDocumentoItem (ConferenciaDocumento_Id,"
                                     " Referencia_Id, Ocorrencia, ConferenciaDocumentoTipo_Id,"
                                     " Referencia_Descricao) VALUES (:C, :R, :O, :T, :Tx)"),
                      {{"C", conferencia}, {"R", D.Id}, {"O", ocorrencia}, {"T", tipoId}, {"Tx", texto}});
        etapa = nullptr;
        // Leaves only the block, not the method: the situation read above is still returned and
        // the check still remembered.
        if (novo <= 0)
            return; // the document is there already, with its history
        // Taken right after the item's insert, before the next insert on this connection replaces
        // it.
        const int item = int(c.LastInsertId());
        etapa = "Problemas ao inserir dados da conferencia do documento item situação: ";
        KyExecSQL(c,
                  QStringLiteral("INSERT INTO ConferenciaDocumentoItemSituacao (ConferenciaDocumentoItem_Id,"
                                 " Usuario_Id, Situacao) VALUES (:I, :U, 'Pendente')"),
                  {{"I", item}, {"U", d->Usuario_Id}});
        etapa = nullptr;
        // A pending document makes its check pending again, whatever its other items say.
        if (situacao != SPendente) {
            // Runs only when needed: a check at Conferido that receives a new document goes back
            // to Pendente, and the local copy follows so that the caller gets the new value.
            KyExecSQL(c, QStringLiteral("UPDATE ConferenciaDocumento SET Situacao = 'Pendente' WHERE Id = :I"),
                      {{"I", conferencia}});
            situacao = SPendente;
        }
    });
    // Reached only when the steps have succeeded, so the map never keeps the id of a check that
    // was rolled back.
    d->Conferencias[chave] = conferencia;
    return situacao;
}

// Does the work of AdicionarDocumento for a whole batch in one transaction. The batch must not be
// empty, and its documents must share company, agency and day, because only the first is used to
// find the check. GerarResumo cuts its batches to fit.
QString TGeradorConferencia::AdicionarDocumentos(TEspecieDocumento Tipo, const std::vector<TDocumento>& Documentos)
{
    if (Documentos.size() == 1)
        return AdicionarDocumento(Tipo, Documentos.front());
    SqlConnection& c = d->Conexao;
    const TDocumento& D = Documentos.front();
    const QString texto = TextoTipo(Tipo);
    int tipoId = d->Tipos.value(texto);
    if (!tipoId) {
        tipoId =
            KyScalar(c, QStringLiteral("SELECT Id FROM ConferenciaDocumentoTipo WHERE Situacao = :S"), {{"S", texto}})
                .toInt();
        if (!tipoId)
            return AdicionarDocumento(Tipo, D); // names the missing kind as one document does
        d->Tipos.insert(texto, tipoId);
    }
    const auto chave = std::make_tuple(D.Empresa_Id, D.Agencia_Id, qint64(D.Data.toJulianDay()));
    const TDateTime dia = TDateTime::fromQDate(D.Data);
    const int ocorrencia = Tipo == TEspecieDocumento::Ocorrencia ? 1 : 0;
    QString situacao;
    int conferencia = 0;
    try {
        KyRetryOnDeadlock(c, [&] {
            // The remembered id only saves the insert; the row is then read and locked by its key
            // in either case.
            const auto conhecida = d->Conferencias.find(chave);
            conferencia = conhecida == d->Conferencias.end() ? 0 : conhecida->second;
            if (!conferencia)
                KyExecSQL(c,
                          QStringLiteral("INSERT IGNORE INTO ConferenciaDocumento (Empresa_Id, Seccionamento_Id,"
                                         " DataCompetencia, Situacao) VALUES (:E, :S, :D, 'Pendente')"),
                          {{"E", D.Empresa_Id}, {"S", D.Agencia_Id}, {"D", dia, ftDate}});
            auto q = KyOpenQuery(c,
                                 QStringLiteral("SELECT Id, Situacao FROM ConferenciaDocumento WHERE Empresa_Id = :E"
                                                " AND Seccionamento_Id = :S AND DataCompetencia = :D FOR UPDATE"),
                                 {{"E", D.Empresa_Id}, {"S", D.Agencia_Id}, {"D", dia, ftDate}});
            if (q->IsEmpty())
                throw Exception(QStringLiteral("Conferencia documento não encontrado"));
            conferencia = q->FieldByName("Id").AsInteger();
            situacao = q->FieldByName("Situacao").AsString();
            // INSERT IGNORE lets a batch mix new and known documents: with 500 sent and 480 known,
            // 20 rows are added and the rest keep their history.
            KyMultiInsert itens(c,
                                QStringLiteral("INSERT IGNORE INTO ConferenciaDocumentoItem (ConferenciaDocumento_Id,"
                                               " Referencia_Id, Ocorrencia, ConferenciaDocumentoTipo_Id,"
                                               " Referencia_Descricao)"));
            QList<int> ids;
            for (const TDocumento& doc : Documentos) {
                itens.Add({conferencia, doc.Id, ocorrencia, tipoId, texto});
                ids << doc.Id;
            }
            // Has to come before RowsAffected and the next statement, which looks for the inserted
            // items in the table.
            itens.Send();
            if (itens.RowsAffected() <= 0)
                return; // every document is there already, with its history
            // Under the check's lock: the items of this batch without a situation are the new ones.
            KyExecSQL(c,
                      QStringLiteral("INSERT INTO ConferenciaDocumentoItemSituacao (ConferenciaDocumentoItem_Id,"
                                     " Usuario_Id, Situacao) SELECT Item.Id, :U, 'Pendente'"
                                     " FROM ConferenciaDocumentoItem Item WHERE Item.ConferenciaDocumento_Id = :C"
                                     " AND Item.Ocorrencia = :O AND Item.Referencia_Id IN (%1)"
                                     " AND NOT EXISTS (SELECT 1 FROM ConferenciaDocumentoItemSituacao s"
                                     " WHERE s.ConferenciaDocumentoItem_Id = Item.Id) ORDER BY Item.Id")
                          .arg(ListaInteiros(ids)),
                      {{"U", d->Usuario_Id}, {"C", conferencia}, {"O", ocorrencia}});
            // Reached only if at least one item was new. A batch of known documents returns
            // earlier and leaves a verified check as it is.
            if (situacao != SPendente) {
                KyExecSQL(c, QStringLiteral("UPDATE ConferenciaDocumento SET Situacao = 'Pendente' WHERE Id = :I"),
                          {{"I", conferencia}});
                situacao = SPendente;
            }
        });
    } catch (const EAbort&) {
        // A cancel must not fall into the handler below, which would start the batch over one
        // document at a time.
        throw;
    } catch (const Exception&) {
        // One by one: the documents before the failing one stay, the failing one names its step.
        for (const TDocumento& doc : Documentos)
            situacao = AdicionarDocumento(Tipo, doc);
        // The situation after the last document, which is the check's current one. If a document
        // fails, its exception leaves the loop instead.
        return situacao;
    }
    d->Conferencias[chave] = conferencia;
    return situacao;
}

// Generates the checks of the chosen period and fills Resumo with one row per company and agency.
// Documents are read through Leitura and recorded through Escrita. Batches are recorded one by
// one, so an error halfway leaves the earlier ones stored, and running it again skips them as
// known documents.
void GerarResumo(SqlConnection& Leitura, SqlConnection& Escrita, int Usuario_Id, const TParametrosConferencia& P,
                 TKyClientDataSet& Resumo, const TAcompanharGeracao& Acompanhar)
{
    const QString aguarde = QStringLiteral("Aguarde...");
    // Acompanhar is optional; an empty function simply reports nothing.
    const auto informar = [&](const QString& titulo, const QString& texto) {
        if (Acompanhar)
            Acompanhar(titulo, texto);
    };
    TGeradorConferencia gerador(Escrita, Usuario_Id);
    Field& empresaId = Resumo.FieldByName("Empresa_Id");
    // These three outlive the loop over the kinds, so the last day written is still recognised
    // when the next kind begins with it. The null date matches no real day, so the first batch is
    // always written.
    int ultimaEmpresa = 0, ultimaAgencia = 0;
    QDate ultimoDia;
    for (int k = 0; k < kTiposDocumento; ++k) {
        const TEspecieDocumento tipo = TEspecieDocumento(k);
        const TEtapa& etapa = kEtapas[k];
        informar(aguarde, QString::fromUtf8(etapa.Buscando));
        std::unique_ptr<TKyZReadOnlyQuery> q;
        // The binds live only inside this step, and a failure in building or opening the query
        // carries the kind's own prefix.
        comPrefixo(etapa.Falha, [&] {
            SqlBinds binds;
            const QString sql = ConsultaDocumentos(tipo, P, binds);
            q = KyOpenQuery(Leitura, sql, binds);
        });
        if (q->IsEmpty()) {
            if (etapa.Nenhum)
                informar(aguarde, QString::fromUtf8(etapa.Nenhum));
            continue;
        }
        informar(aguarde, QStringLiteral("Preparando para salvar os dados %1").arg(q->RecordCount()));
        // Looked up once before the loop, as a period may bring many rows. The references belong
        // to q and hold only for this kind's pass.
        const Field& fId = q->FieldByName("Documento_Id");
        const Field& fData = q->FieldByName("DataCompetencia");
        const Field& fEmpresa = q->FieldByName("Empresa_Id");
        const Field& fEmpresaCodigo = q->FieldByName("Empresa_Codigo");
        const Field& fEmpresaNome = q->FieldByName("Empresa_Nome");
        const Field& fAgencia = q->FieldByName("Agencia_Id");
        const Field& fAgenciaCodigo = q->FieldByName("Agencia_Codigo");
        const Field& fAgenciaNome = q->FieldByName("Agencia_Nome");
        // Consecutive documents of one check go together, up to a bounded batch.
        std::vector<TDocumento> lote;
        // Counts the documents of the kind, not of the batch: after batches of 500 and 250 the
        // second message shows 750.
        int n = 0;
        const auto gravar = [&] {
            if (lote.empty())
                return;
            informar(QStringLiteral("Adicionando..."), QStringLiteral("Registro N° %1").arg(n));
            // Any document of the batch would serve, since they share company, agency and day; it
            // is a copy and does not depend on the batch, which is cleared below.
            const TDocumento doc = lote.back();
            comPrefixo("Problemas ao adicionar resumo: ", [&] {
                const QString situacao = gerador.AdicionarDocumentos(tipo, lote);
                // The day of the month picks the column, so a document of the 5th goes to
                // CampoSituacao(5) and CampoData(5).
                const int dia = doc.Data.day();
                // The grid's row only when company, agency or day change from the documents before.
                if (doc.Empresa_Id == ultimaEmpresa && doc.Agencia_Id == ultimaAgencia && doc.Data == ultimoDia
                    && Resumo.FieldByName(CampoSituacao(dia)).AsString() == situacao)
                    return;
                // The row may exist from an earlier day or kind. Only a new one gets its company
                // and agency, the read-only columns through ForceValue and the hidden ids by plain
                // assignment.
                if (Resumo.FindKey({Variant(doc.Empresa_Id), Variant(doc.Agencia_Id)})) {
                    Resumo.Edit();
                } else {
                    Resumo.Append();
                    empresaId.setAsInteger(doc.Empresa_Id);
                    Resumo.ForceValue(QStringLiteral("Empresa_Codigo"), Variant(doc.Empresa_Codigo));
                    Resumo.ForceValue(QStringLiteral("Empresa_Nome"), Variant(doc.Empresa_Nome.left(50)));
                    Resumo.FieldByName("Agencia_Id").setAsInteger(doc.Agencia_Id);
                    Resumo.ForceValue(QStringLiteral("Agencia_Codigo"), Variant(doc.Agencia_Codigo));
                    Resumo.ForceValue(QStringLiteral("Agencia_Nome"), Variant(doc.Agencia_Nome.left(50)));
                }
                // Overwrites what an earlier kind put in this day's cell; the returned situation
                // is that of the whole check, so the latest value holds for all kinds.
                Resumo.FieldByName(CampoSituacao(dia)).setAsString(situacao);
                Resumo.FieldByName(CampoData(dia)).setAsDateTime(TDateTime::fromQDate(doc.Data));
                Resumo.Post();
                // Remembered only after Post, so that the shortcut above never relies on a row
                // that was not stored.
                ultimaEmpresa = doc.Empresa_Id;
                ultimaAgencia = doc.Agencia_Id;
                ultimoDia = doc.Data;
            });
            lote.clear();
        };
        for (q->First(); !q->Eof(); q->Next()) {
            TDocumento doc{fId.AsInteger(),           fData.AsDateTime().toQDate(), fEmpresa.AsInteger(),
                           fEmpresaCodigo.AsString(), fEmpresaNome.AsString(),      fAgencia.AsInteger(),
                           fAgenciaCodigo.AsString(), fAgenciaNome.AsString()};
            // Flushes before adding the document that no longer fits. A check with 1200 documents
            // goes out as 500, 500 and 200, and a new company, agency or day starts another batch
            // at once.
            if (!lote.empty()
                && (lote.size() >= 500 || doc.Empresa_Id != lote.front().Empresa_Id
                    || doc.Agencia_Id != lote.front().Agencia_Id || doc.Data != lote.front().Data))
                gravar();
            lote.push_back(std::move(doc));
            ++n;
        }
        // The last batch has no following document to trigger it.
        gravar();
    }
    Resumo.First();
}

// ---- One day's items

int StatusSituacao(const QString& Situacao)
{
    // The numbers follow the order of progress, 0 to 2, and SituacaoStatus turns them back, so
    // both have to be changed together.
    if (Situacao == SPendente)
        return 0;
    if (Situacao == SRecebido)
        return 1;
    if (Situacao == SConferido)
        return 2;
    // An unknown or empty text is told apart from Pendente, which is 0.
    return -1;
}

// Inverse of StatusSituacao: 1 gives Recebido, and a number outside 0 to 2, such as the -1 for
// unknown texts, gives an empty text.
QString SituacaoStatus(int Status)
{
    switch (Status) {
    case 0: return SPendente;
    case 1: return SRecebido;
    case 2: return SConferido;
    default: return {};
    }
}

void CriarCamposItens(TKyClientDataSet& Lista)
{
    // Situacao is the one column without the read-only flag, so it is the one the user can change;
    // the loading code writes the others through ForceValue.
    Lista.Criar({
        {"ConferenciaDocumento_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"ConferenciaDocumentoItem_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"Situacao", ftString, 30, "Situação", 15},
        {"Data", ftDate, 0, "Data", 12, coSomenteLeitura},
        {"NomePassageiro", ftString, 100, "Nome do passageiro", 35, coSomenteLeitura},
        {"Numero", ftString, 20, "Número", 15, coSomenteLeitura},
        {"Dados", ftString, 100, "Tipos de Bilhetes", 35, coSomenteLeitura},
        {"UsuarioEmissao", ftString, 50, "Usuário", 25, coSomenteLeitura},
        {"Valor", ftCurrency, 0, "Valor R$", 18, coSomenteLeitura},
        {"Referencia_Descricao", ftString, 50, "Referência", 20, coSomenteLeitura},
    });
    Lista.FieldByName("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
    // Item ids grow as documents are recorded, so the list appears in that order, the same as the
    // query's.
    Lista.setIndexFieldNames(QStringLiteral("ConferenciaDocumentoItem_Id"));
}

// Appends the items of one check to Lista and returns the company and agency for the heading.
// Lista must already have the columns of CriarCamposItens. A day without items raises instead of
// giving an empty list.
TCabecalhoItens CarregarItens(SqlConnection& Conexao, int Empresa_Id, int Agencia_Id, TDateTime Dia,
                              const QStringList& TiposBilhete, TKyClientDataSet& Lista)
{
    // A day never generated has no date in its cell, so it is refused before a query is made.
    if (Dia.isZero())
        throw Exception(QStringLiteral("Nenhum registro encontrado na conferência de documentos"));
    SqlBinds binds = {{"Empresa_Id", Empresa_Id}, {"Agencia_Id", Agencia_Id}, {"DataConferencia", Dia, ftDate}};
    QString tipos;
    // The values join the binds of the main query. The condition is put inside the parentheses of
    // the OR, so it limits items of kind 1 and lets the other kinds through.
    if (!TiposBilhete.isEmpty()) {
        QList<Variant> v;
        for (const QString& t : TiposBilhete)
            v << Variant(t);
        tipos = QStringLiteral(" AND Passagem.TipoBilh IN (%1)").arg(KyBindList("TipoBilh", v, binds));
    }
    // The Ocorrencia flag chooses between the two sources: both are left-joined, but at most one
    // matches an item. A ticket's value adds five parts with nulls as zero, so a fare of 100 with
    // a tax of 5 and a toll of 2.50 gives 107.50. The situation is the newest history row by Id.
    // The last condition drops items whose document no longer falls on the check's day.
    const QString sql = QStringLiteral(R"(
        SELECT Item.ConferenciaDocumento_Id, Item.Id,
               CONCAT(Empresa.Codigo, ' - ', PessoaEmp.NomeUsual) AS Empresa, Empresa.Codigo AS Empresa_Codigo,
               CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia, Agencia.Codigo AS Agencia_Codigo,
               Item.Referencia_Id, Item.Referencia_Descricao, Item.ConferenciaDocumentoTipo_Id,
               Tipo.Situacao AS ConferenciaDocumentoTipo_Descricao,
               IF(Item.Ocorrencia = 1, Ocorrencia.DataMovimento, Passagem.Venda) AS Data,
               IF(Item.Ocorrencia = 1, CAST(Ocorrencia.Id AS CHAR), Passagem.Bilhete) AS Numero,
               IF(Item.Ocorrencia = 1, Ocorrencia.Valor,
                  IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Passagem.Pedagio, 0)
                  + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)) AS PassagemValor,
               IF(Item.Ocorrencia = 1, Ocorrencia.Observacao, Passagem.NomePass) AS DadosPassageiro,
               IF(Item.Ocorrencia = 1, OcorrenciaTipo.Descricao, TipoBilhete.Descricao) AS DadosTipoBilhete,
               IF(Item.Ocorrencia = 1, UsuarioOcorrencia.Nome,
                  (SELECT Usuarios.Nome FROM PessoaFuncionario Funcionario
                     JOIN Usuarios ON Usuarios.Pessoa_Id_Funcionario = Funcionario.Pessoa_Id
                    WHERE Funcionario.CodigoZVD = Passagem.Operador ORDER BY Usuarios.IdUser LIMIT 1))
                   AS UsuarioEmissao,
               (SELECT s.Situacao FROM ConferenciaDocumentoItemSituacao s
                 WHERE s.ConferenciaDocumentoItem_Id = Item.Id ORDER BY s.Id DESC LIMIT 1) AS Situacao
          FROM ConferenciaDocumentoItem Item
          JOIN ConferenciaDocumento Conferencia ON Conferencia.Id = Item.ConferenciaDocumento_Id
          LEFT JOIN ConferenciaDocumentoTipo Tipo ON Tipo.Id = Item.ConferenciaDocumentoTipo_Id
          LEFT JOIN RoDaz.MVDQA50 Passagem ON Item.Ocorrencia = 0 AND Passagem.Id = Item.Referencia_Id
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
          LEFT JOIN Seccionamento Agencia ON Agencia.Id = Conferencia.Seccionamento_Id
          LEFT JOIN PessoaEmpresa Empresa ON Empresa.Pessoa_Id = Conferencia.Empresa_Id
          LEFT JOIN Pessoa PessoaEmp ON PessoaEmp.Id = Conferencia.Empresa_Id
          LEFT JOIN OcorrenciaMovimento Ocorrencia ON Item.Ocorrencia = 1 AND Ocorrencia.Id = Item.Referencia_Id
          LEFT JOIN OcorrenciaTipo ON OcorrenciaTipo.Id = Ocorrencia.OcorrenciaTipo_Id
          LEFT JOIN Usuarios UsuarioOcorrencia ON UsuarioOcorrencia.IdUser = Ocorrencia.Usuario_Id
         WHERE Conferencia.Seccionamento_Id = :Agencia_Id AND Conferencia.Empresa_Id = :Empresa_Id
           AND Conferencia.DataCompetencia = :DataConferencia
           AND (Item.ConferenciaDocumentoTipo_Id <> 1 OR (TRIM(Passagem.Modelo) = 'VOUCHER')")
                        + tipos + QStringLiteral(R"())
           AND IF(Item.Ocorrencia = 1, Ocorrencia.DataMovimento, Passagem.Venda) = :DataConferencia
         ORDER BY Item.Id)");
    auto q = KyOpenQuery(Conexao, sql, binds);
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado na conferência de documento do dia ")
                        + Dia.toQDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Read from the first row, since the rows all belong to the same company and agency.
    TCabecalhoItens c{q->FieldByName("Empresa").AsString(), q->FieldByName("Empresa_Codigo").AsString(),
                      q->FieldByName("Agencia").AsString(), q->FieldByName("Agencia_Codigo").AsString()};
    // Lives until the function returns, so the grid does not follow each appended row.
    DisabledControls quieta(Lista);
    for (q->First(); !q->Eof(); q->Next()) {
        Lista.Append();
        Lista.ForceValue(QStringLiteral("ConferenciaDocumento_Id"), q->FieldByName("ConferenciaDocumento_Id").Value());
        Lista.ForceValue(QStringLiteral("ConferenciaDocumentoItem_Id"), q->FieldByName("Id").Value());
        Lista.ForceValue(QStringLiteral("Numero"), q->FieldByName("Numero").Value());
        Lista.ForceValue(QStringLiteral("Referencia_Descricao"), q->FieldByName("Referencia_Descricao").Value());
        // Joins the kind and the type's description, as in "Passagem - " followed by the ticket
        // type; a missing description leaves the dash with nothing after it.
        Lista.ForceValue(QStringLiteral("Dados"),
                         Variant(q->FieldByName("ConferenciaDocumentoTipo_Descricao").AsString() + QStringLiteral(" - ")
                                 + q->FieldByName("DadosTipoBilhete").AsString()));
        const Field& valor = q->FieldByName("PassagemValor");
        // A missing value leaves the cell empty, which a zero would hide.
        if (!valor.IsNull())
            Lista.ForceValue(QStringLiteral("Valor"), Variant(valor.AsCurrency()));
        const Field& data = q->FieldByName("Data");
        if (!data.IsNull())
            Lista.ForceValue(QStringLiteral("Data"), Variant(data.AsDateTime().datePart()));
        Lista.ForceValue(QStringLiteral("NomePassageiro"), q->FieldByName("DadosPassageiro").Value());
        Lista.ForceValue(QStringLiteral("UsuarioEmissao"), q->FieldByName("UsuarioEmissao").Value());
        Lista.FieldByName("Situacao").setAsString(q->FieldByName("Situacao").AsString());
        Lista.Post();
    }
    Lista.First();
    return c;
}

// Adds a situation to an item's history and sets the check to the least advanced of its items,
// returning that new value. The insert and the update share one transaction, so the check cannot
// be left out of step with its items.
QString GravarSituacao(SqlConnection& Conexao, int Item_Id, int Usuario_Id, const QString& Situacao)
{
    QString nova;
    const char* etapa = nullptr;
    emEtapas(Conexao, etapa, [&] {
        // The item leads to its check, which has to be known before the lock can be taken.
        const int conferencia =
            KyScalar(Conexao,
                     QStringLiteral("SELECT ConferenciaDocumento_Id FROM ConferenciaDocumentoItem WHERE Id = :I"),
                     {{"I", Item_Id}})
                .toInt();
        // The check locked first: two users marking items of one check recompute it in turn.
        const QString atual = KyScalar(Conexao,
                                       QStringLiteral("SELECT Situacao FROM ConferenciaDocumento WHERE Id = :C"
                                                      " FOR UPDATE"),
                                       {{"C", conferencia}})
                                  .toString();
        etapa = "Problemas ao salvar nova situação: ";
        // Earlier rows are never changed: the new one becomes current by having the highest Id,
        // and the old ones feed CarregarHistorico.
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO ConferenciaDocumentoItemSituacao (ConferenciaDocumentoItem_Id,"
                                 " Usuario_Id, Situacao) VALUES (:I, :U, :S)"),
                  {{"I", Item_Id}, {"U", Usuario_Id}, {"S", Situacao}});
        etapa = nullptr;
        // Reads the latest row of each item, including the one just inserted in this same
        // transaction.
        auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
            SELECT s.Situacao FROM ConferenciaDocumentoItem i
              JOIN ConferenciaDocumentoItemSituacao s ON s.Id = (SELECT MAX(u.Id) FROM ConferenciaDocumentoItemSituacao u
                                                                  WHERE u.ConferenciaDocumentoItem_Id = i.Id)
             WHERE i.ConferenciaDocumento_Id = :C)"),
                             {{"C", conferencia}});
        QStringList situacoes;
        for (q->First(); !q->Eof(); q->Next())
            situacoes << q->FieldByName("Situacao").AsString();
        // With items at Conferido, Conferido and Recebido the check is Recebido; once the third
        // reaches Conferido, so does the check. Moving an item back lowers the check in the same
        // way.
        nova = menosAvancada(situacoes, atual);
        etapa = "Problemas ao atualizar situação da conferência de documento: ";
        KyExecSQL(Conexao, QStringLiteral("UPDATE ConferenciaDocumento SET Situacao = :S WHERE Id = :C"),
                  {{"S", nova}, {"C", conferencia}});
        etapa = nullptr;
    });
    return nova;
}

// Lists an item's situations from oldest to newest, with Id settling equal times. The user is
// left-joined, so an entry without a matching user still appears, with no name.
void CarregarHistorico(SqlConnection& Conexao, int Item_Id, TKyClientDataSet& Lista)
{
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT s.DataHoraRegistro, s.Situacao, Usuarios.Nome AS Usuario"
                                        " FROM ConferenciaDocumentoItemSituacao s"
                                        " LEFT JOIN Usuarios ON Usuarios.IdUser = s.Usuario_Id"
                                        " WHERE s.ConferenciaDocumentoItem_Id = :I ORDER BY s.DataHoraRegistro, s.Id"),
                         {{"I", Item_Id}});
    // The columns are created here, unlike in CarregarItens, which expects a prepared list.
    Lista.Criar({{"DataHoraRegistro", ftDateTime, 0, "Data hora", 18, coSomenteLeitura},
                 {"Situacao", ftString, 20, "Situação", 22, coSomenteLeitura},
                 {"Usuario", ftString, 60, "Usuário", 25, coSomenteLeitura}});
    for (q->First(); !q->Eof(); q->Next()) {
        Lista.Append();
        Lista.ForceValue(QStringLiteral("DataHoraRegistro"), q->FieldByName("DataHoraRegistro").Value());
        Lista.ForceValue(QStringLiteral("Situacao"), q->FieldByName("Situacao").Value());
        Lista.ForceValue(QStringLiteral("Usuario"), q->FieldByName("Usuario").Value());
        Lista.Post();
    }
    Lista.First();
}

// A plain read without a lock: the value may change as soon as it is returned, so it suits display
// and not a decision to write.
QString SituacaoConferencia(SqlConnection& Conexao, int Conferencia_Id)
{
    return KyScalar(Conexao, QStringLiteral("SELECT Situacao FROM ConferenciaDocumento WHERE Id = :I"),
                    {{"I", Conferencia_Id}})
        .toString();
}

} // namespace conferencia
