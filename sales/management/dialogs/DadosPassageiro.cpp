/*
 * Edits the passenger's name, phone and document on a ticket and records what changed in its
 * history. Carregar opens the row by key, refuses web tickets and special models, and brings an
 * unlisted document type into the list; Salvar posts the row. The post reaches GravarHistorico
 * through the dataset's BeforeUpdate, which compares old and new values while both are still at
 * hand. The constructor sets up the dataset, its parameters and that hook, so the later calls
 * share one m_passagem.
 */
#include "DadosPassageiro.h"

#include "DataModule.h"
#include "HistoricoPassagem.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"
#include "ParametrosPassagem.h"
#include "uEvento.h"

#include <functional>

namespace dialogosPassagem {

namespace {

const QString SWeb =
    QStringLiteral("Não é possível alterar os dados do passageiro \rpois se trata de uma passagem web.");
const QString STipoEspecial =
    QStringLiteral("Não é possível alterar os dados do passageiro.\rPassagem do tipo BP-e, Voucher ou Contingência!");
const QString SOperacaoDados = QStringLiteral("Dados do passageiro");

bool ModeloEspecial(const QString& Modelo)
{
    // Trimming and upper case come first, so " bpe1" counts as special. "VOUCHER" must match
    // whole, while "BPE" and "CON" match as prefixes: "CON2" is special, "VOUCHER2" is not.
    const QString m = Modelo.trimmed().toUpper();
    return m.startsWith(QStringLiteral("BPE")) || m == QStringLiteral("VOUCHER") || m.startsWith(QStringLiteral("CON"));
}

} // namespace

const QStringList& TiposDocumento()
{
    static const QStringList tipos = {QStringLiteral("RG"), QStringLiteral("CNH"), QStringLiteral("CTPS"),
                                      QStringLiteral("PASSAPORTE"), QStringLiteral("OUTROS")};
    return tipos;
}

TDadosPassageiro::TDadosPassageiro() : m_passagem(std::make_unique<TKyZDataSet>())
{
    // The name, phone and number setters are bound to the address of the shared TEvento, which
    // must therefore outlive this dataset. The parameter names added at the end must match those
    // in the filter.
    TKyZDataSet& d = *m_passagem;
    d.setObjectName(QStringLiteral("dsPassagem"));
    d.setConnection(&DM->Connection);
    d.setIdField(QStringLiteral("Id"));
    const TKyMetaFieldFlags alterado = ffModify | ffHistory;
    TEvento& e = GetEvento();
    // clang-format off
    d.Metadata().Describe(
        {.TableName = "RoDaz.MVDQA50",
         .Filter = "Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete"},
        {
            {.FieldName = "Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "NomePass", .DisplayLabel = "Passageiro",
             .Flags = alterado | ffRequired, .OnSetText = std::bind_front(&TEvento::NomePessoaSetText, &e)},
            {.FieldName = "Fone", .DisplayLabel = "Telefone", .Flags = alterado,
             .OnSetText = std::bind_front(&TEvento::TelefoneSetText, &e)},
            {.FieldName = "OrgExp", .DisplayLabel = "Tipo de documento",
             .Flags = alterado | ffRequired},
            {.FieldName = "NumDoc", .DisplayLabel = "Número do documento",
             .Flags = alterado | ffRequired, .OnSetText = std::bind_front(&TEvento::IdentidadeSetText, &e)},
        });
    // clang-format on
    for (const char* p : {"Codigo", "Modelo", "Serie", "Bilhete"})
        d.Params().Add(QString::fromLatin1(p));
    // Runs before the row is written, when OldValue can still give the loaded contents. The
    // handler captures this, so the object must stay at the same address while the dataset is in
    // use.
    d.BeforeUpdate = [this](DataSet&, TUpdateKind) { GravarHistorico(); };
}

TDadosPassageiro::~TDadosPassageiro() = default;

// Chave is what the query uses; ChaveDigitada serves just the not-found message, so the user sees
// the key as typed.
void TDadosPassageiro::Carregar(const TChavePassagem& Chave, const TChavePassagem& ChaveDigitada)
{
    TKyZDataSet& d = *m_passagem;
    d.Close();
    for (const SqlBind& b : Chave.Binds())
        d.ParamByName(QString::fromLatin1(b.name)).setValue(b.value);
    d.Open();
    if (d.IsEmpty())
        RaiseErrorFmt(SPassagemNaoEncontrada,
                      {ChaveDigitada.Codigo, ChaveDigitada.Modelo, ChaveDigitada.Serie, ChaveDigitada.Bilhete});
    const int id = d.FieldByName("Id").AsInteger();
    // Adds the internet reservations and internet issues tied to this ticket; one of either, 1 + 0
    // or 0 + 1, is enough to refuse. This test precedes the model's, so a web ticket of a special
    // model gets the web message.
    const int web = KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT (SELECT COUNT(*)
                  FROM AlpPassagemReserva AS R
                  JOIN AlpPassagem ON AlpPassagem.Id = R.AlpPassagem_Id
                  JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
                 WHERE R.MVDQA50_Id = :Id AND Alp.Tipo = 'INTERNET')
             + (SELECT COUNT(*)
                  FROM AlpPassagemEmitida AS E
                  JOIN AlpPassagem ON AlpPassagem.Id = E.AlpPassagem_Id
                  JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
                 WHERE E.MVDQA50_Id = :Id AND Alp.Tipo = 'INTERNET') AS Resultado)"),
                             {{"Id", id}})
                        .toInt();
    if (web > 0)
        RaiseError(SWeb);
    if (ModeloEspecial(Chave.Modelo))
        RaiseError(STipoEspecial);
    // A type already in the list, in whatever case, leaves the row untouched. Otherwise "PASSAP"
    // becomes "PASSAPORTE" and anything else, even an empty type, becomes "OUTROS". The row is
    // then left in edit state, unsaved until Salvar.
    const QString tipo = d.FieldByName("OrgExp").AsString();
    for (const QString& t : TiposDocumento())
        if (t.compare(tipo, Qt::CaseInsensitive) == 0)
            return;
    d.Edit();
    d.FieldByName("OrgExp").setAsString(tipo.compare(QStringLiteral("PASSAP"), Qt::CaseInsensitive) == 0
                                            ? QStringLiteral("PASSAPORTE")
                                            : QStringLiteral("OUTROS"));
}

void TDadosPassageiro::Salvar()
{
    TKyZDataSet& d = *m_passagem;
    // Post needs an edit or insert state. Carregar may already have put the row in edit, and that
    // pending change must be kept, so Edit is called only from another state.
    if (d.State() != TDataSetState::dsEdit && d.State() != TDataSetState::dsInsert)
        d.Edit();
    d.Post();
}

void TDadosPassageiro::LinhasAlteradas(const DataSet& Passagem, QStringList& Anteriores, QStringList& Novos)
{
    const auto* d = dynamic_cast<const TKyZDataSet*>(&Passagem);
    for (int i = 0; i < Passagem.FieldCount(); ++i) {
        const Field& f = Passagem.FieldAt(i);
        // If the dataset is not a TKyZDataSet there are no old values: the old text is empty and
        // each field with contents counts as changed.
        const QString antigo = d ? d->OldValue(f.FieldName()).toString() : QString();
        if (f.AsString() == antigo)
            continue;
        // Labels are padded with dots to align the values: "Telefone" has 8 characters and gets 5
        // dots, "Telefone.....: ". Both lists grow together, so the same index is the same field.
        const QString rotulo = PadRight(f.DisplayLabel(), 13, QLatin1Char('.')) + QStringLiteral(": ");
        Anteriores << rotulo + antigo;
        Novos << rotulo + f.AsString();
    }
}

QString TDadosPassageiro::ProximoBilhete(const QString& Bilhete, int NumeroFinal)
{
    bool ok = false;
    const qint64 numero = Bilhete.trimmed().toLongLong(&ok);
    // With a final number of 50, " 41 " moves on to 42, while "50" comes back as given. Text that
    // is not a number is also returned unchanged.
    if (ok && numero < NumeroFinal)
        return ChavePassagemBilhete(numero + 1);
    return Bilhete;
}

void TDadosPassageiro::GravarHistorico()
{
    TKyZDataSet& d = *m_passagem;
    QStringList anteriores, novos;
    LinhasAlteradas(d, anteriores, novos);
    // Saving without a real change writes no history entry.
    if (novos.isEmpty())
        return;
    const TKySession& s = GetSession();
    const TDateTime servidor = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    THistoricoPassagem h(SOperacaoDados, s.GetAsString("Seccionamento_Codigo"), s.GetAsString("Seccionamento_Nome"),
                         s.GetAsString("Usuario_Login"), s.GetAsString("Usuario_Nome"), servidor);
    const QString quebra = QStringLiteral("\r\n");
    // The leading line break in each heading sets its block apart with an empty line; the old
    // values come before the new ones, in the same field order.
    h.Bloco(quebra + QStringLiteral("DADOS ANTERIORES"))
        .Bloco(anteriores.join(quebra))
        .Bloco(quebra + QStringLiteral("NOVOS DADOS"))
        .Bloco(novos.join(quebra));
    DM->GravarHistoricoPassagem(d.FieldByName("Id").AsInteger(), h.Texto());
}

} // namespace dialogosPassagem
