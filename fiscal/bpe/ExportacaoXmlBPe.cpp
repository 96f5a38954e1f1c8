/*
 * Exports the stored XML of BP-e documents into folders by issuer, state and class, naming each
 * file after its access key. ConferirXmlBPe checks the parameters; ExportarXmlBPe runs the
 * cancellation and emission steps, or the boarding one, with one shared result and one shared file
 * group. Each step opens its query through abrir, reports every row through passo and gives it to
 * a TEscritor, whose Pastas must accept the row before Gravar writes the content. The files take
 * their final names when the group is committed.
 */
#include "ExportacaoXmlBPe.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyValidation.h"
#include "OsFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <span>

namespace xmlBPe {

// A class of documents: its folder under the issuer and state, and the message raised when that
// folder can't be made.
struct TClasse {
    const char* Pasta;
    const char* Falha;
};

const TClasse kCancelados[] = {
    {"CANCELADO_DENTRO_MES", "Não foi possível criar o diretório para os cancelados dentro do mês."},
    {"CANCELADO_FORA_MES", "Não foi possível criar o diretório para os cancelados fora do mês."},
};
// AUTORIZADO, NAO_EMBARQUE and ALTERACAO_POLTRONA are also values of Situacao, which emitidos uses
// directly as the folder name. Changing one of them here alone would send files to a folder that
// Pastas never made.
const TClasse kEmitidos[] = {
    {"AUTORIZADO", "Não foi possível criar o diretório para os autorizados."},
    {"NAO_EMBARQUE", "Não foi possível criar o diretório para os não embarques."},
    {"ALTERACAO_POLTRONA", "Não foi possível criar o diretório para as alterações de poltrona."},
    {"SUBSTITUIDO_DENTRO_MES", "Não foi possível criar o diretório para os substituídos dentro do mês."},
    {"SUBSTITUIDO_FORA_MES", "Não foi possível criar o diretório para os substituídos fora do mês."},
};
// Here every folder name is also the Situacao it receives; embarcados finds the class by comparing
// the two.
const TClasse kEmbarcados[] = {
    {"AUTORIZADO", "Não foi possível criar o diretório para os autorizados."},
    {"SUBSTITUIDO", "Não foi possível criar o diretório para os substituídos."},
    {"CANCELADO", "Não foi possível criar o diretório para os cancelados."},
    {"NAO_EMBARQUE", "Não foi possível criar o diretório para os não embarques."},
    {"ALTERACAO_POLTRONA", "Não foi possível criar o diretório para as alterações de poltrona."},
};

// Names that come from the store become folders and files only as digits of their size, so that
// no row can reach outside the chosen folder.
bool digitos(const QString& s, int minimo, int maximo)
{
    static const QRegularExpression so(QStringLiteral("^[0-9]+$"));
    return s.size() >= minimo && s.size() <= maximo && so.match(s).hasMatch();
}

// Writes the files of one step below the chosen folder. It keeps references to the result and the
// file group and only a view of the class table, so all three must outlive it.
class TEscritor {
public:
    TEscritor(const QString& Pasta, std::span<const TClasse> Classes, TResultadoXmlBPe& Resultado,
              OsSaveFileGroup& Arquivos)
        : m_pasta(QDir(Pasta).absolutePath()), m_classes(Classes), m_resultado(Resultado), m_arquivos(Arquivos)
    {
    }

    // The row's issuer and state folders with every class folder of the step, made once per issuer
    // and state; false (with a message kept) for names that are not digits.
    bool Pastas(const QString& CNPJ, const QString& UF, const QString& Chave)
    {
        // A refused row doesn't stop the export: it leaves a message in Ignorados and the step
        // moves on to the next row.
        if (!digitos(CNPJ, 1, 14) || !digitos(UF, 2, 2) || !digitos(Chave, 44, 44)) {
            m_resultado.Ignorados << QStringLiteral(
                                         "Registro ignorado por CNPJ, UF ou chave de acesso inválidos: %1 / %2 / %3")
                                         .arg(CNPJ, UF, Chave);
            return false;
        }
        const QString emissor = CNPJ + QLatin1Char('/') + UF;
        // The folders are the same for every document of an issuer and state, so only the first
        // row of each pair touches the disk.
        if (m_feitas.contains(emissor))
            return true;
        QDir raiz(m_pasta);
        if (!raiz.mkpath(CNPJ))
            RaiseError(QStringLiteral("Não foi possível criar o diretório para o CNPJ \"%1.\"").arg(CNPJ));
        if (!raiz.mkpath(emissor))
            RaiseError(QStringLiteral("Não foi possível criar o diretório para o código da UF \"%1.\"").arg(UF));
        // All class folders are made up front, even those that end up empty, so Gravar can rely on
        // them. The pair is remembered only after the last one succeeds.
        for (const TClasse& c : m_classes)
            if (!raiz.mkpath(emissor + QLatin1Char('/') + QLatin1String(c.Pasta)))
                RaiseError(QString::fromUtf8(c.Falha));
        m_feitas.insert(emissor);
        return true;
    }

    void Gravar(const QString& CNPJ, const QString& UF, const char* Classe, const QString& Chave,
                const QByteArray& Conteudo)
    {
        // Tested again because emitidos also passes the key of a replaced document, which Pastas
        // has not seen. CNPJ and UF are not tested here, so a call to Pastas that returned true
        // must come first.
        if (!digitos(Chave, 44, 44)) {
            m_resultado.Ignorados << QStringLiteral("Registro ignorado por chave de acesso inválida: %1").arg(Chave);
            return;
        }
        const QString nome = m_pasta + QLatin1Char('/') + CNPJ + QLatin1Char('/') + UF + QLatin1Char('/')
                             + QLatin1String(Classe) + QLatin1Char('/') + Chave + QStringLiteral(".xml");
        // Each written aside and checked; they take their names a group at a time, after one sync
        // of the disk for the group. A refused file leaves the copy it was to replace.
        if (!m_arquivos.write(nome, Conteudo))
            RaiseError(m_arquivos.errorMessage());
        // Counts files accepted by the group, before they have their final names. A document that
        // goes to two classes counts twice.
        ++m_resultado.Arquivos;
    }

private:
    QString m_pasta;
    std::span<const TClasse> m_classes;
    TResultadoXmlBPe& m_resultado;
    OsSaveFileGroup& m_arquivos;
    QSet<QString> m_feitas;
};

QString dataSql(const TDateTime& d, const char* hora)
{
    // Keeps only the day and takes the time from the argument: a start of 10 May 14:30 with
    // "00:00:00" becomes "2024-05-10 00:00:00" in the year 2024.
    return d.toQDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + QLatin1String(hora);
}

// The step's statement with the conditions every step shares (the period on its own date).
std::unique_ptr<TKyZReadOnlyQuery> abrir(SqlConnection& Conexao, const TParametrosXmlBPe& P, QString Sql,
                                         const char* Data)
{
    // Both ends are widened to whole days, so equal dates cover that one day from its first to its
    // last second.
    SqlBinds binds{{"DataInicial", dataSql(P.DataInicial, "00:00:00")},
                   {"DataFinal", dataSql(P.DataFinal, "23:59:59")}};
    // The date column is put in as text, since a name can't be bound; it comes from constants in
    // the three steps. The values themselves are bound.
    QString onde = QStringLiteral(" AND %1 BETWEEN :DataInicial AND :DataFinal").arg(QLatin1String(Data));
    if (!P.ChaveAcesso.isEmpty()) {
        onde += QStringLiteral(" AND Chave.Chave = :ChaveAcesso");
        binds.push_back({"ChaveAcesso", P.ChaveAcesso});
    }
    if (!P.CNPJ.isEmpty()) {
        // The stored number is padded before comparing, so one kept without its leading zeros,
        // such as 191, matches a filter of 00000000000191.
        onde += QStringLiteral(" AND LPAD(Chave.CNPJ, 14, '0') = :CNPJ");
        binds.push_back({"CNPJ", P.CNPJ});
    }
    if (!P.UFSigla.isEmpty()) {
        // The steps join the state with a LEFT JOIN; this condition therefore also drops documents
        // whose state code has no row there.
        onde += QStringLiteral(" AND UFBPe.Sigla = :UFSigla");
        binds.push_back({"UFSigla", P.UFSigla});
    }
    // Every statement passed in must contain %ONDE% right after a complete WHERE condition,
    // because the text starts with AND, and must use the aliases Chave and UFBPe.
    Sql.replace(QStringLiteral("%ONDE%"), onde);
    return KyOpenQuery(Conexao, Sql, binds);
}

using TProgresso = std::function<bool(const QString&, int, int)>;

void passo(const TProgresso& Progresso, const QString& Etapa, int Linha, int Linhas)
{
    // Without a callback the export simply runs on. A false answer leaves the step through EAbort
    // before the current row is written.
    if (Progresso && !Progresso(Etapa, Linha, Linhas))
        throw EAbort();
}

// Exports documents cancelled in the period and returns the rows read, including ignored ones, so
// that the caller can tell an empty period from refused rows.
int cancelamentos(SqlConnection& Conexao, const TParametrosXmlBPe& P, TResultadoXmlBPe& R, const TProgresso& Progresso,
                  OsSaveFileGroup& Arquivos)
{
    // The period applies to the date of the cancellation event, not to the emission. DentroMes
    // compares year and month of both: emitted on 31 January and cancelled on 1 February gives 0.
    // The content is the latest accepted transaction of type BPE for the key, so later attempts
    // that failed don't replace it.
    auto q = abrir(Conexao, P, QStringLiteral(R"(
        SELECT Chave.CNPJ, Chave.IBGEUF, Chave.Chave,
               EXTRACT(YEAR_MONTH FROM Evento.DataHoraRegistro) = EXTRACT(YEAR_MONTH FROM Doc.DataHoraEmissao) AS DentroMes,
               CAST(Msg.Mensagem AS BINARY) AS Conteudo
          FROM BPe.Evento AS Evento
          JOIN BPe.BPe AS Doc ON Doc.ChaveAcesso_Id = Evento.ChaveAcesso_Id AND Doc.Situacao = 'CANCELADO'
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          LEFT JOIN BPe.UF AS UFBPe ON UFBPe.CodigoIBGE = Chave.IBGEUF
          LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = (SELECT MAX(Aceita.Id) FROM BPe.Transacao AS Aceita
                     WHERE Aceita.ChaveAcesso_Id = Doc.ChaveAcesso_Id AND Aceita.Tipo = 'BPE' AND Aceita.Sucesso = 1)
         WHERE Evento.TipoEvento = 'CANCELAMENTO'%ONDE%
         ORDER BY Chave.CNPJ, Chave.IBGEUF, Evento.DataHoraRegistro, Evento.Id)"),
                   "Evento.DataHoraRegistro");
    const int linhas = q->RecordCount();
    if (linhas == 0)
        return 0;
    TEscritor escritor(P.Pasta, kCancelados, R, Arquivos);
    const QString etapa = QStringLiteral("Aguarde enquanto o sistema processa os dados de cancelamentos...");
    int i = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Progresso, etapa, ++i, linhas);
        const QString cnpj = q->FieldByName("CNPJ").AsString(), uf = q->FieldByName("IBGEUF").AsString();
        const QString chave = q->FieldByName("Chave").AsString();
        if (!escritor.Pastas(cnpj, uf, chave))
            continue;
        escritor.Gravar(cnpj, uf,
                        q->FieldByName("DentroMes").AsInteger() == 1 ? "CANCELADO_DENTRO_MES" : "CANCELADO_FORA_MES",
                        chave, q->FieldByName("Conteudo").AsBytes());
    }
    return linhas;
}

// Exports the documents emitted in the period that are not cancelled and, for some of them, also
// the document they replace. Returns the rows read, not the files written.
int emitidos(SqlConnection& Conexao, const TParametrosXmlBPe& P, TResultadoXmlBPe& R, const TProgresso& Progresso,
             OsSaveFileGroup& Arquivos)
{
    // MesmoMes compares the document's emission month with that of the document it replaces. Where
    // it replaces none, COALESCE falls back to its own date and the result is 1; Substitui tells
    // the two cases apart.
    auto q = abrir(Conexao, P, QStringLiteral(R"(
        SELECT Chave.CNPJ, Chave.IBGEUF, Chave.Chave, Doc.Situacao,
               CAST(Msg.Mensagem AS BINARY) AS Conteudo,
               EXTRACT(YEAR_MONTH FROM COALESCE(Substituido.DataHoraEmissao, Doc.DataHoraEmissao))
                   = EXTRACT(YEAR_MONTH FROM Doc.DataHoraEmissao) AS MesmoMes,
               Doc.BPESubstituido_Id IS NOT NULL AS Substitui,
               CAST(MsgSubstituido.Mensagem AS BINARY) AS ConteudoSubstituido,
               MsgValor.ChaveSubstituido
          FROM BPe.BPe AS Doc
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          LEFT JOIN BPe.UF AS UFBPe ON UFBPe.CodigoIBGE = Chave.IBGEUF
          LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = Doc.Transacao_Id
          LEFT JOIN BPe.TransacaoValores AS MsgValor ON MsgValor.Transacao_Id = Msg.Id
          LEFT JOIN BPe.BPe AS Substituido ON Substituido.Id = Doc.BPESubstituido_Id
          LEFT JOIN BPe.Transacao AS MsgSubstituido ON MsgSubstituido.Id = Substituido.Transacao_Id
         WHERE Doc.Situacao IN ('AUTORIZADO', 'SUBSTITUIDO', 'NAO_EMBARQUE', 'ALTERACAO_POLTRONA')%ONDE%
         ORDER BY Chave.CNPJ, Chave.IBGEUF, Doc.DataHoraEmissao, Doc.Id)"),
                   "Doc.DataHoraEmissao");
    const int linhas = q->RecordCount();
    if (linhas == 0)
        return 0;
    TEscritor escritor(P.Pasta, kEmitidos, R, Arquivos);
    const QString etapa =
        QStringLiteral("Aguarde enquanto o sistema processa os autorizados, substituídos e não embarques...");
    int i = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Progresso, etapa, ++i, linhas);
        const QString cnpj = q->FieldByName("CNPJ").AsString(), uf = q->FieldByName("IBGEUF").AsString();
        const QString chave = q->FieldByName("Chave").AsString();
        if (!escritor.Pastas(cnpj, uf, chave))
            continue;
        const QString situacao = q->FieldByName("Situacao").AsString().toUpper();
        const bool mesmoMes = q->FieldByName("MesmoMes").AsInteger() == 1;
        // This situation has no folder of its own name in kEmitidos, so it must not reach the
        // general write below, which uses the situation as the folder.
        if (situacao == QLatin1String("SUBSTITUIDO")) {
            if (mesmoMes)
                escritor.Gravar(cnpj, uf, "SUBSTITUIDO_DENTRO_MES", chave, q->FieldByName("Conteudo").AsBytes());
            continue;
        }
        // The query admits three other situations, each the name of a folder. The byte array is
        // held in a variable because constData points into it during the call.
        const QByteArray classe = situacao.toLatin1();
        escritor.Gravar(cnpj, uf, classe.constData(), chave, q->FieldByName("Conteudo").AsBytes());
        // A document of March that replaces one of February produces two files: its own, and the
        // replaced one in SUBSTITUIDO_FORA_MES under the folders of the March document. The
        // February emission lies in another month and its content comes along in the same row.
        if (q->FieldByName("Substitui").AsInteger() == 1 && !mesmoMes)
            escritor.Gravar(cnpj, uf, "SUBSTITUIDO_FORA_MES", q->FieldByName("ChaveSubstituido").AsString(),
                            q->FieldByName("ConteudoSubstituido").AsBytes());
    }
    return linhas;
}

// Exports by boarding date in a single pass: each document goes to the folder of its situation,
// without a split by month. Returns the rows read.
int embarcados(SqlConnection& Conexao, const TParametrosXmlBPe& P, TResultadoXmlBPe& R, const TProgresso& Progresso,
               OsSaveFileGroup& Arquivos)
{
    // 1 = 1 gives the shared conditions a WHERE to attach to. Situations are not filtered here, so
    // the class look-up below has to cope with every value stored.
    auto q = abrir(Conexao, P, QStringLiteral(R"(
        SELECT Chave.CNPJ, Chave.IBGEUF, Chave.Chave, Doc.Situacao, CAST(Msg.Mensagem AS BINARY) AS Conteudo
          FROM BPe.BPe AS Doc
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Doc.ChaveAcesso_Id
          LEFT JOIN BPe.UF AS UFBPe ON UFBPe.CodigoIBGE = Chave.IBGEUF
          LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = Doc.Transacao_Id
         WHERE 1 = 1%ONDE%
         ORDER BY Chave.CNPJ, Chave.IBGEUF, Doc.DataHoraEmbarque, Doc.Id)"),
                   "Doc.DataHoraEmbarque");
    const int linhas = q->RecordCount();
    if (linhas == 0)
        return 0;
    TEscritor escritor(P.Pasta, kEmbarcados, R, Arquivos);
    const QString etapa =
        QStringLiteral("Aguarde enquanto o sistema processa os autorizados, substituídos e não embarques...");
    int i = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Progresso, etapa, ++i, linhas);
        const QString cnpj = q->FieldByName("CNPJ").AsString(), uf = q->FieldByName("IBGEUF").AsString();
        const QString chave = q->FieldByName("Chave").AsString();
        const QString situacao = q->FieldByName("Situacao").AsString().toUpper();
        const TClasse* classe = nullptr;
        for (const TClasse& c : kEmbarcados)
            if (situacao == QLatin1String(c.Pasta))
                classe = &c;
        // Unlike a malformed key, an unknown situation ends the export with an error, even before
        // the row's names are tested.
        if (!classe)
            RaiseError(QStringLiteral("O XML não possuí uma classificação para o campo Situação"));
        if (!escritor.Pastas(cnpj, uf, chave))
            continue;
        escritor.Gravar(cnpj, uf, classe->Pasta, chave, q->FieldByName("Conteudo").AsBytes());
    }
    return linhas;
}

} // namespace xmlBPe

// Returns the first failure with the control it concerns, or nothing when all checks pass. Issuer
// and state are required here, although abrir would accept them empty, and a filled access key
// does not waive any check.
std::optional<TFalhaDemoBPe> ConferirXmlBPe(const TParametrosXmlBPe& P)
{
    const QString branco = QStringLiteral("O campo '%1' não pode ficar em branco.");
    if (P.DataInicial.isZero())
        return TFalhaDemoBPe{QStringLiteral("DataInicial"), branco.arg(QStringLiteral("Data inicial"))};
    if (P.DataFinal.isZero())
        return TFalhaDemoBPe{QStringLiteral("DataFinal"), branco.arg(QStringLiteral("Data final"))};
    // Only the days are compared: a start at 18:00 and an end at 08:00 of the same day pass, which
    // fits the whole days that abrir searches.
    if (P.DataInicial.datePart() > P.DataFinal.datePart())
        return TFalhaDemoBPe{QStringLiteral("DataInicial"), QStringLiteral("Período inválido.")};
    if (P.CNPJ.isEmpty())
        return TFalhaDemoBPe{QStringLiteral("CNPJ"), branco.arg(QStringLiteral("CNPJ"))};
    if (!ValidCNPJ(P.CNPJ))
        return TFalhaDemoBPe{QStringLiteral("CNPJ"), QStringLiteral("Número de CNPJ inválido: %1").arg(P.CNPJ)};
    if (P.UFSigla.isEmpty())
        return TFalhaDemoBPe{QStringLiteral("UF"), branco.arg(QStringLiteral("UF"))};
    return std::nullopt;
}

TResultadoXmlBPe ExportarXmlBPe(SqlConnection& Conexao, const TParametrosXmlBPe& P,
                                const std::function<bool(const QString&, int, int)>& Progresso)
{
    TResultadoXmlBPe r;
    OsSaveFileGroup arquivos;
    // However the export ends (a stop, a refusal), the files written whole before take their names.
    const struct TNoLugar {
        // Declared after the group, so it is destroyed first and the group still exists when the
        // destructor commits. This also covers an exception from a step, such as the EAbort of a
        // stopped run.
        OsSaveFileGroup& Arquivos;
        ~TNoLugar() { Arquivos.commit(); }
    } noLugar{arquivos};
    // Adds up rows rather than files, so a period whose rows were all ignored still returns a
    // result with its messages.
    int linhas = 0;
    if (P.Periodo == TPeriodoBPe::Emissao) {
        linhas += xmlBPe::cancelamentos(Conexao, P, r, Progresso, arquivos);
        linhas += xmlBPe::emitidos(Conexao, P, r, Progresso, arquivos);
    } else {
        linhas += xmlBPe::embarcados(Conexao, P, r, Progresso, arquivos);
    }
    // The destructor's commit drops its outcome, so the normal end commits explicitly and turns a
    // failure into an error.
    if (!arquivos.commit())
        RaiseError(arquivos.errorMessage());
    if (linhas == 0)
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    return r;
}
