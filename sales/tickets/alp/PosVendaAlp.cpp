// The agency voucher after its sale: refund, counter-entry, validity extension, contest and the
// support's corrections.

#include "PosVendaAlp.h"

#include "ConfirmacaoAlp.h"
#include "ConsultaAlp.h"
#include "DataModule.h"
#include "Exception.h"
#include "HistoricoPassagem.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "VerificacaoAlp.h"
#include "uAlpAgenciaAlterarAgencia.h"
#include "uAlpAgenciaDevolucao.h"
#include "uConfSenhaDlg.h"
#include "uConsAlpFormaPagamento.h"
#include "uMsgDadosDlg.h"
#include "uRSClientZeos.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <optional>

using alpModelo::TAlp;

// Named, not anonymous: the library is compiled in batches of files.
namespace posvenda_alp {

const QString SAgenciaCartaoDevolucao =
    QStringLiteral("Agência não permitida em devolver ALP via TS. Use o Tramela PDV.");
const QString SDevolucaoNaoConfirmada =
    QStringLiteral("Para efetuar uma devolução é necessário que a ALP esteja confirmada.");
const QString SJaDevolvida = QStringLiteral("Esta ALP ja foi devolvida.");
const QString SPassagensVinculadas =
    QStringLiteral("Para efetuar a devolução é necessário que\rnão exista passagens vinculadas a esta ALP.");
const QString SDevolucaoComContraPartida =
    QStringLiteral("Não é possivel efetuar a devolução desta ALP.\rA contra paritda ja foi emitida.");
const QString SDevolucaoVencida = QStringLiteral("Não é permitido devolver uma alp vencida.");
const QString SEstornoSite =
    QStringLiteral("Devolução não permitida pois existe estorno de passagem no site para esta ALP.");
const QString SNaoDevolvida = QStringLiteral("Esta ALP não esta devolvida.");
const QString SContraPartidaNaoConfirmada = QStringLiteral(
    "Esta Alp não esta confirmada,\ré necessário confirmar primeiro\rpara depois efetuar a contra partida.");
const QString SContraPartidaEmitida = QStringLiteral("A contra partida desta Alp ja foi emitida.");
const QString SItinerariosPendentes = QStringLiteral("Existem itinerários pendentes nesta ALP.");
const QString SDataOperacaoMaior = QStringLiteral("Data de operação não pode ser maior do que a data atual.");
const QString SDataContraPartidaMenor =
    QStringLiteral("A data da contra partida não pode ser menor do que a data da ALP.");
const QString SContraPartidaNoCaixa = QStringLiteral("Essa contra partida possui data caixa.\rNão pode ser excluida.");
const QString SAgenciasIguais = QStringLiteral("A agência de destino não pode ser igual a agência de origem.");
// The %s takes the zero-filled code, so the user sees the code that was really looked up.
const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
const QString SSim = QStringLiteral("SIM");
const QString SNao = QStringLiteral("NÃO");
const QString SOuParceiro = QStringLiteral(" ou Parceiro");
// Agency codes are compared as text, zero-filled to four digits. These two are the ones
// VerificarComprovanteAlp accepts.
const QString SAgenciaSite = QStringLiteral("9999");
const QString SAgenciaParceiro = QStringLiteral("9993");
// Width to which DevolverAlp pads the Yes and No options of its radio dialog.
constexpr int LarguraOpcaoDespesa = 65;
// Limit of the typing dialog in ContestarAlp. GravarContestacaoAlp writes the reason as it
// receives it, so another caller has to keep to the length itself.
constexpr int MotivoContestacaoMax = 200;

// Turns the zero date that stands for "none" in this code into a database null. Any time is cut
// off, since the columns written hold dates: the 14th at 15:20 is stored as the 14th.
Variant dataOuNulo(TDateTime Data)
{
    return Data.isZero() ? Variant::null() : Variant(Data.datePart());
}

// The voucher as it is now; one that is not there refused.
TAlp lerAlp(int Alp_Id, alpModelo::TLeitura Leitura = alpModelo::SemBloqueio)
{
    // An id of 0 or less skips the query and is refused just like a voucher that was not found.
    // With Bloquear the row lock lasts as long as the transaction, so the caller opens one first.
    const TAlp alp = Alp_Id > 0 ? alpModelo::LerAlp(DM->Connection, Alp_Id, Leitura) : TAlp();
    if (!alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    return alp;
}

// What the after-sale operations read besides the voucher row: its issued tickets still valid,
// whether a line still waits for tickets, its counter-entry and its refund.
struct TPosVenda {
    // In the fields below an id of 0 means that the record does not exist, and a zero date that
    // the column is null. The cash dates are what tells a record already in a closing from a free
    // one.
    int Emitidas = 0;
    bool LinhaPendente = false;
    int ContraPartida_Id = 0;
    TDateTime ContraPartida_DataOperacao;
    TDateTime ContraPartida_DataCaixa;
    QString ContraPartida_Agencia;
    int Devolucao_Id = 0;
    TDateTime Devolucao_DataCaixa;
    QString Devolucao_Agencia;
};

// Takes no lock of its own. The operations that need a steady answer lock the voucher through
// lerAlp first and call this inside the same transaction.
TPosVenda lerPosVenda(int Alp_Id)
{
    // The text is cut in two to insert the shared pending-line condition, which refers to the
    // tables by the names passed to it. Renaming Alp or AlpPassagem in this query means changing
    // those arguments too. The left joins keep the voucher's row when it has no counter-entry or
    // refund.
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral(R"(
        SELECT (SELECT COUNT(DISTINCT Emitida.MVDQA50_Id)
                  FROM AlpPassagem AS EmitidaLinha
                  JOIN AlpPassagemEmitida AS Emitida ON Emitida.AlpPassagem_Id = EmitidaLinha.Id
                  JOIN RoDaz.MVDQA50 AS EmitidaBilhete ON EmitidaBilhete.Id = Emitida.MVDQA50_Id
                 WHERE EmitidaLinha.ALP_Id = Alp.Id
                   AND EmitidaBilhete.SitBilh = 'N') AS Emitidas,
               EXISTS(SELECT 1
                        FROM AlpPassagem
                       WHERE AlpPassagem.ALP_Id = Alp.Id
                         AND )") + alpModelo::SqlLinhaPendente(QStringLiteral("Alp"), QStringLiteral("AlpPassagem"))
                                   + QStringLiteral(R"() AS LinhaPendente,
               ContraPartida.Id AS ContraPartida_Id,
               ContraPartida.DataOperacao AS ContraPartida_DataOperacao,
               ContraPartida.DataCaixa AS ContraPartida_DataCaixa,
               (SELECT Codigo FROM Seccionamento
                 WHERE Id = ContraPartida.Seccionamento_Id_AgenciaEmitente) AS ContraPartida_Agencia,
               Devolucao.Id AS Devolucao_Id,
               Devolucao.DataCaixa AS Devolucao_DataCaixa,
               (SELECT Codigo FROM Seccionamento
                 WHERE Id = Devolucao.Seccionamento_Id_AgenciaEmitente) AS Devolucao_Agencia
          FROM Alp
          LEFT JOIN AlpContraPartida AS ContraPartida ON ContraPartida.ALP_Id = Alp.Id
          LEFT JOIN AlpDevolucao AS Devolucao ON Devolucao.ALP_Id = Alp.Id
         WHERE Alp.Id = :Alp_Id)"),
                               {{"Alp_Id", Alp_Id}});
    TPosVenda p;
    // A voucher that is not there gives the defaults, which read as no tickets, no counter-entry
    // and no refund. Callers that must tell the difference call lerAlp first.
    if (q->IsEmpty())
        return p;
    // A null date becomes a zero one, so the checks can use isZero to ask whether the record is in
    // a cash closing.
    const auto data = [&](const char* nome) {
        const Field& f = q->FieldByName(nome);
        return f.IsNull() ? TDateTime() : f.AsDateTime();
    };
    p.Emitidas = q->FieldByName("Emitidas").AsInteger();
    p.LinhaPendente = q->FieldByName("LinhaPendente").AsInteger() != 0;
    p.ContraPartida_Id = q->FieldByName("ContraPartida_Id").AsInteger();
    p.ContraPartida_DataOperacao = data("ContraPartida_DataOperacao");
    p.ContraPartida_DataCaixa = data("ContraPartida_DataCaixa");
    p.ContraPartida_Agencia = q->FieldByName("ContraPartida_Agencia").AsString();
    p.Devolucao_Id = q->FieldByName("Devolucao_Id").AsInteger();
    p.Devolucao_DataCaixa = data("Devolucao_DataCaixa");
    p.Devolucao_Agencia = q->FieldByName("Devolucao_Agencia").AsString();
    return p;
}

// Today at the logged-in section, on the server's clock.
TDateTime hojeSecao()
{
    return DM->Seccionamento_DataHora().datePart();
}

// A question whose default answer is No.
bool confirmar(const QString& Mensagem)
{
    return MessageDlgDef(Mensagem, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

// Both reports printed here, the refund's and the history's, are given the voucher's id as their
// parameter.
void imprimir(int Relatorio, int Alp_Id)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.ParamByName("Alp_Id").setAsInteger(Alp_Id);
    rs.Execute();
}

// The section of a code as the agency dialog gives it (zero-filled to 4); one that is not there
// refused, so that no change writes a section nobody has.
int secaoPorCodigo(const QString& Codigo)
{
    // "12" typed with spaces around it is looked up as "0012". The same form is rebuilt by the
    // agency writers for the contract check.
    const QString codigo = StrZero(Codigo.trimmed(), 4);
    const int id = DM->Seccionamento_Id(codigo);
    if (id <= 0)
        RaiseErrorFmt(SSeccionamentoNaoCadastrado, {codigo});
    return id;
}

// A date asked in the library's date dialog from the current one: nothing when cancelled, a zero
// date when left empty (where that is allowed).
std::optional<TDateTime> perguntarData(const QString& Titulo, TDateTime Atual, bool Obrigatoria)
{
    TKyDateDlg dlg;
    dlg.setTitle(Titulo);
    dlg.setCaption(QString());
    dlg.setRequired(Obrigatoria);
    // With no current date, an optional question opens empty and a required one opens on the
    // dialog's own date, because an empty start could not be accepted.
    if (Atual.isZero())
        dlg.setIsNull(!Obrigatoria);
    else
        dlg.setValue(Atual.datePart());
    // Callers must keep the two empty answers apart: nullopt means leave the column alone, while a
    // zero date means clear it.
    if (!dlg.Execute())
        return std::nullopt;
    return dlg.IsNull() ? TDateTime() : dlg.Value().datePart();
}

// The new code of the agency dialog under the title, from the current code; nothing when cancelled
// or left without a code.
std::optional<QString> perguntarAgencia(const QString& Titulo, const QString& Atual)
{
    QString nova;
    // A blank code counts as giving up, so it never reaches secaoPorCodigo, where it would be
    // zero-filled and looked up as a real one.
    if (!ExecutarAlpAgenciaAlterarAgencia(Titulo, Atual, nova) || nova.trimmed().isEmpty())
        return std::nullopt;
    return nova.trimmed();
}

// ---- The rows written through datasets, so that their audit rows are written: every column but
// the keys and the voucher's id is audited.

void descrever(TKyZDataSet& ds, const char* Tabela, int Id, std::initializer_list<TKyMetaFieldDef> Campos)
{
    // Opens the row with this id, or an empty dataset when Id is 0, since no record has that key.
    // The writers use 0 to append and a real id to delete.
    ds.setConnection(&DM->Connection);
    // Kept in a variable because Describe receives a bare pointer into it, which has to stay valid
    // during the call.
    const QByteArray filtro = QByteArray(Tabela) + ".Id = :Filtro_Id";
    ds.Metadata().Describe({.TableName = Tabela, .Filter = filtro.constData()}, Campos);
    ds.Params().Add(QStringLiteral("Filtro_Id")).setValue(Variant(Id));
    ds.Open();
}

// ffHistory is the flag that brings the audit row. A column added to these datasets without it
// would be saved and leave no trace.
constexpr TKyMetaFieldFlags Auditado = ffInsert | ffModify | ffHistory;

// The voucher's id is written on insert but neither modified nor audited. Obs holds 200
// characters.
void devolucaoDataSet(TKyZDataSet& ds, int Id)
{
    // clang-format off
    descrever(ds, "AlpDevolucao", Id, {
        {.FieldName = "Id", .Origin = "AlpDevolucao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "ALP_Id", .Origin = "AlpDevolucao.ALP_Id", .DataType = ftInteger, .Flags = ffInsert},
        {.FieldName = "Seccionamento_Id_AgenciaEmitente", .Origin = "AlpDevolucao.Seccionamento_Id_AgenciaEmitente",
         .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "DataOperacao", .Origin = "AlpDevolucao.DataOperacao", .DataType = ftDate, .Flags = Auditado},
        {.FieldName = "DataRegistro", .Origin = "AlpDevolucao.DataRegistro", .DataType = ftDate, .Flags = Auditado},
        {.FieldName = "HoraRegistro", .Origin = "AlpDevolucao.HoraRegistro", .DataType = ftTime, .Flags = Auditado},
        {.FieldName = "DataCaixa", .Origin = "AlpDevolucao.DataCaixa", .DataType = ftDate, .Flags = Auditado},
        {.FieldName = "Obs", .Origin = "AlpDevolucao.Obs", .DataType = ftString, .Size = 200, .Flags = Auditado},
        {.FieldName = "CobrarValorDespesa", .Origin = "AlpDevolucao.CobrarValorDespesa", .DataType = ftInteger,
         .Flags = Auditado},
        {.FieldName = "Usuario_Id", .Origin = "AlpDevolucao.Usuario_Id", .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "Pessoa_Id_AgenteEmitente", .Origin = "AlpDevolucao.Pessoa_Id_AgenteEmitente",
         .DataType = ftInteger, .Flags = Auditado},
    });
    // clang-format on
}

// Here the voucher's id is audited along with the other columns, unlike in the refund's dataset.
void contraPartidaDataSet(TKyZDataSet& ds, int Id)
{
    // clang-format off
    descrever(ds, "AlpContraPartida", Id, {
        {.FieldName = "Id", .Origin = "AlpContraPartida.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "ALP_Id", .Origin = "AlpContraPartida.ALP_Id", .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "Pessoa_Id_AgenteEmitente", .Origin = "AlpContraPartida.Pessoa_Id_AgenteEmitente",
         .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "Seccionamento_Id_AgenciaEmitente", .Origin = "AlpContraPartida.Seccionamento_Id_AgenciaEmitente",
         .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "Informatizada", .Origin = "AlpContraPartida.Informatizada", .DataType = ftInteger,
         .Flags = Auditado},
        {.FieldName = "DataOperacao", .Origin = "AlpContraPartida.DataOperacao", .DataType = ftDate, .Flags = Auditado},
        {.FieldName = "DataRegistro", .Origin = "AlpContraPartida.DataRegistro", .DataType = ftDate, .Flags = Auditado},
        {.FieldName = "HoraRegistro", .Origin = "AlpContraPartida.HoraRegistro", .DataType = ftTime, .Flags = Auditado},
        {.FieldName = "DataCaixa", .Origin = "AlpContraPartida.DataCaixa", .DataType = ftDate, .Flags = Auditado},
    });
    // clang-format on
}

// Companion row of a manual counter-entry: who confirmed it and which printed form it used. It is
// tied to its parent by ALPContraPartida_Id, so the parent must be posted first to have an id.
void contraPartidaManualDataSet(TKyZDataSet& ds, int Id)
{
    // clang-format off
    descrever(ds, "AlpContraPartidaManual", Id, {
        {.FieldName = "Id", .Origin = "AlpContraPartidaManual.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "ALPContraPartida_Id", .Origin = "AlpContraPartidaManual.ALPContraPartida_Id",
         .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "Usuario_Id_Confirmacao", .Origin = "AlpContraPartidaManual.Usuario_Id_Confirmacao",
         .DataType = ftInteger, .Flags = Auditado},
        {.FieldName = "ProdutoIndividual_Id", .Origin = "AlpContraPartidaManual.ProdutoIndividual_Id",
         .DataType = ftInteger, .Flags = Auditado},
    });
    // clang-format on
}

void definir(TKyZDataSet& ds, const char* Campo, const Variant& Valor)
{
    ds.ForceValue(QString::fromLatin1(Campo), Valor);
}

// The tickets of a query's first column.
QList<int> ids(TKyZReadOnlyQuery& q)
{
    // Starts from the first row wherever the cursor was, so a query already moved by a grid still
    // gives its full list. An empty query gives an empty list.
    QList<int> r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.FieldAt(0).AsInteger();
    return r;
}

// The reservations of the voucher's lines whose ticket still holds its seat.
QList<int> reservasValidas(int Alp_Id)
{
    // A reservation linked to more than one line of the voucher appears once, thanks to the
    // DISTINCT, so it is neither cancelled nor counted twice.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT DISTINCT Reserva.Id
          FROM AlpPassagem
          JOIN AlpPassagemReserva ON AlpPassagemReserva.AlpPassagem_Id = AlpPassagem.Id
          JOIN RoDaz.MVDQA50 AS Reserva ON Reserva.Id = AlpPassagemReserva.MVDQA50_Id
         WHERE AlpPassagem.ALP_Id = :Alp_Id
           AND Reserva.SitBilh = 'N'
         ORDER BY Reserva.Id)"),
                               {{"Alp_Id", Alp_Id}});
    return ids(*q);
}

// The printed form the picker gave, as the stock holds it now under the lock of its row, so that
// two counter-entries cannot both use it.
TImpresso impressoAtual(const TImpresso& Escolhido)
{
    // This first reading serves to find the stock row to lock. Without a stock id there is nothing
    // to lock, and the form is returned as it was read.
    TImpresso impresso = ImpressoAlp(Escolhido.Empresa_Codigo, Escolhido.Modelo_Codigo, Escolhido.Serie_Codigo,
                                     Escolhido.Bilhete_Numero);
    if (impresso.ProdutoIndividual_Id > 0) {
        // The result is thrown away: the query is run for its lock, which lasts until the caller's
        // transaction ends.
        KyOpenQuery(DM->Connection, QStringLiteral("SELECT Id FROM ProdutoIndividual WHERE Id = :Id FOR UPDATE"),
                    {{"Id", impresso.ProdutoIndividual_Id}});
        // Read again because another counter-entry may have taken the form between the first
        // reading and the lock. After the lock, the state read can no longer change under us.
        DM->ExisteImpresso(Escolhido.Empresa_Codigo, Escolhido.Modelo_Codigo, Escolhido.Serie_Codigo,
                           Escolhido.Bilhete_Numero, impresso);
    }
    return impresso;
}

void verificarEstornoSite(const TAlp& Alp)
{
    if (Alp.EstornoSite)
        RaiseError(SEstornoSite);
}

// Called twice for each change: before the agency is asked, to spare the user a useless dialog,
// and again under the voucher's lock, where it decides.
void verificarOrigemAlteravel(const TAlp& Alp)
{
    if (Alp.NoCaixa())
        RaiseError(SNoCaixa);
    if (Alp.Tipo.compare(alpModelo::TipoInternet, Qt::CaseInsensitive) == 0)
        RaiseError(SOrigemWeb);
}

// The counter-entry's agency: a refunded voucher and a counter-entry in a cash closing refused.
void verificarAgenciaContraPartida(const TAlp& Alp, const TPosVenda& Pos)
{
    if (Alp.Devolvida)
        RaiseError(alpModelo::TextoDevolvida(Alp));
    if (!Pos.ContraPartida_DataCaixa.isZero())
        RaiseError(SNoCaixa);
}

void verificarAgenciaDevolucao(const TPosVenda& Pos)
{
    if (!Pos.Devolucao_DataCaixa.isZero())
        RaiseError(SDevolucaoNoCaixa);
}

} // namespace posvenda_alp

using namespace posvenda_alp;

// ---- Refund

void VerificarDevolucaoAlp(const TAlp& Alp)
{
    // The section logged in and the voucher's own issuing agency are both tested. The test on the
    // id keeps a voucher without an agency from repeating the query made with 0.
    if (DM->VerificarAgenciaKyCard(0)
        || (Alp.AgenciaEmitente_Id > 0 && DM->VerificarAgenciaKyCard(Alp.AgenciaEmitente_Id)))
        RaiseError(SAgenciaCartaoDevolucao);
    // A voucher valid until the 10th can be refunded on the 9th and is refused on the 10th. One
    // without a validity date passes.
    const TDateTime hoje = hojeSecao();
    if (!Alp.Confirmada)
        RaiseError(SDevolucaoNaoConfirmada);
    if (Alp.Devolvida)
        RaiseError(SJaDevolvida);
    // Tickets still valid block the refund, and cancelled ones do not count. This costs a query of
    // its own, so it comes after the first checks on the row already read.
    if (lerPosVenda(Alp.Id).Emitidas > 0)
        RaiseError(SPassagensVinculadas);
    if (Alp.ComContraPartida)
        RaiseError(SDevolucaoComContraPartida);
    // The validity day itself is too late.
    if (!Alp.DataValidade.isZero() && Alp.DataValidade.datePart() <= hoje)
        RaiseError(SDevolucaoVencida);
}

void VerificarDevolucaoAlp(int Alp_Id)
{
    VerificarDevolucaoAlp(lerAlp(Alp_Id));
}

// Locks the voucher, checks it again, cancels its live reservations and appends the refund, in one
// transaction with the commit last. Returns the id of the refund.
int GravarDevolucaoAlp(int Alp_Id, const TDevolucaoAlpDados& Dados)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    // DevolverAlp has checked the voucher already, but the user then went through several dialogs.
    // What counts is the state under this lock, where a second refund running at the same time
    // finds the first one's row.
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    verificarEstornoSite(alp);
    VerificarDevolucaoAlp(alp);
    // Only reservations still holding their seat: a replaced or returned ticket keeps its situation.
    KyExecSQL(c, QStringLiteral(R"(
        UPDATE RoDaz.MVDQA50 AS Reserva
          JOIN AlpPassagemReserva ON AlpPassagemReserva.MVDQA50_Id = Reserva.Id
          JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
           SET Reserva.SitBilh = 'C'
         WHERE AlpPassagem.ALP_Id = :Alp_Id
           AND Reserva.SitBilh = 'N')"),
              {{"Alp_Id", Alp_Id}});
    const bool internet = alp.Tipo.compare(alpModelo::TipoInternet, Qt::CaseInsensitive) == 0;
    const TDateTime agora = TDateTime::now();
    TKyZDataSet ds;
    devolucaoDataSet(ds, 0);
    ds.Append();
    definir(ds, "ALP_Id", Alp_Id);
    // The refund of an internet voucher is booked to the agency that issued it, because the
    // section of the person doing it did not make the sale. Other refunds go to the section logged
    // in.
    definir(ds, "Seccionamento_Id_AgenciaEmitente",
            internet ? alp.AgenciaEmitente_Id : GetSession().GetAsInteger("Seccionamento_Id"));
    definir(ds, "DataOperacao", dataOuNulo(Dados.DataOperacao));
    definir(ds, "DataRegistro", agora.datePart());
    definir(ds, "HoraRegistro", agora.timePart());
    definir(ds, "Obs", Dados.Motivo);
    definir(ds, "CobrarValorDespesa", Dados.CobrarDespesa ? 1 : 0);
    definir(ds, "Usuario_Id", GetSession().GetAsInteger("Usuario_Id"));
    definir(ds, "Pessoa_Id_AgenteEmitente", GetSession().GetAsInteger("Funcionario_Id"));
    ds.Post();
    // Read after the post, because the key does not exist before the row is written.
    const int id = ds.FieldByName("Id").AsInteger();
    tx.commit();
    return id;
}

bool DevolverAlp(int Alp_Id)
{
    // Checked here without a lock, so that a voucher that cannot be refunded is refused before the
    // first dialog. GravarDevolucaoAlp repeats both checks.
    const TAlp alp = lerAlp(Alp_Id);
    verificarEstornoSite(alp);
    VerificarDevolucaoAlp(alp);
    TAlpDevolucao dialogo;
    if (!ExecutarAlpAgenciaDevolucao(dialogo))
        return false;
    if (!ExecutarConfSenhaDlg(SConfirmarSenhaDevolucao))
        return false;
    // The value is the index of the option: 0 is SIM and 1 is NÃO. It starts on NÃO, so charging
    // the expense takes a deliberate choice, and the test below is cobrar == 0.
    int cobrar = 1;
    if (!TKyRadioDlg::ClassExecute(SCobrarDespesa,
                                   {PadRight(SSim, LarguraOpcaoDespesa), PadRight(SNao, LarguraOpcaoDespesa)}, cobrar))
        return false;
    // Up to this point nothing has been written, and leaving any of the dialogs abandons the
    // refund.
    GravarDevolucaoAlp(Alp_Id, {dialogo.Motivo, dialogo.Data, cobrar == 0});
    InfoMsg(SDevolucaoEfetuada);
    // Printed after the commit: a printer error leaves the refund recorded, and the receipt can be
    // printed again through this same function.
    ImprimirDevolucaoAlp(Alp_Id);
    return true;
}

void ImprimirDevolucaoAlp(int Alp_Id)
{
    // Reads the voucher again, so a refund recorded a moment ago is seen.
    if (!lerAlp(Alp_Id).Devolvida)
        RaiseError(SNaoDevolvida);
    imprimir(RelatorioDevolucaoAlp, Alp_Id);
}

// ---- Counter-entry

void VerificarContraPartidaAlp(const TAlp& Alp)
{
    // The order decides which message the user gets: a refunded voucher is reported as such even
    // if it also has lines pending. The lines come last because they need another query.
    if (Alp.Devolvida)
        RaiseError(alpModelo::SDevolvida);
    if (!Alp.Confirmada)
        RaiseError(SContraPartidaNaoConfirmada);
    if (Alp.ComContraPartida)
        RaiseError(SContraPartidaEmitida);
    // The kinds are checked by the pending-line expression itself.
    if (lerPosVenda(Alp.Id).LinhaPendente)
        RaiseError(SItinerariosPendentes);
}

void VerificarDataContraPartidaManual(const TAlp& Alp, TDateTime Data)
{
    // The upper limit compares with the current moment and the lower one compares days. For a
    // voucher of the 10th at 15:00, the 10th is accepted and the 9th refused. Today's date passes,
    // as it stands for midnight.
    if (Data > TDateTime::now())
        RaiseError(SDataOperacaoMaior);
    if (!Alp.DataOperacao.isZero() && Data.datePart() < Alp.DataOperacao.datePart())
        RaiseError(SDataContraPartidaMenor);
}

bool ContraPartidaManualDisponivel()
{
    // A manual counter-entry needs a printed form chosen from stock, so it is offered only when
    // the module with that picker is in the program.
    return TServico<ISelecionarImpresso>::Registrado();
}

// Locks the voucher, runs the checks, writes the counter-entry and, for a manual one, its
// companion row and the form's use. Returns the id of the counter-entry.
int GravarContraPartidaAlp(int Alp_Id, const TContraPartidaAlpDados& Dados)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    // A check supplied by the caller takes the place of the standard one and does not add to it,
    // so it must cover everything that caller needs refused.
    if (Dados.Verificar)
        Dados.Verificar(alp);
    else
        VerificarContraPartidaAlp(alp);
    const TDateTime agora = TDateTime::now();
    TImpresso impresso;
    // The form is locked and checked before the first insert, so a form that cannot be used stops
    // the operation with nothing written. It is checked against the code of the voucher's
    // destination agency.
    if (!Dados.Informatizada) {
        VerificarDataContraPartidaManual(alp, Dados.DataOperacao);
        impresso = impressoAtual(Dados.Impresso);
        VerificarImpressoAlp(impresso, alp.AgenciaDestino_Codigo);
    }
    TKyZDataSet cp;
    contraPartidaDataSet(cp, 0);
    cp.Append();
    definir(cp, "ALP_Id", Alp_Id);
    definir(cp, "Pessoa_Id_AgenteEmitente", GetSession().GetAsInteger("Funcionario_Id"));
    definir(cp, "Seccionamento_Id_AgenciaEmitente", GetSession().GetAsInteger("Seccionamento_Id"));
    definir(cp, "Informatizada", Dados.Informatizada ? 1 : 0);
    // A computerised counter-entry is dated today whatever Dados.DataOperacao holds. The date
    // given is used for a manual one, after the check above.
    definir(cp, "DataOperacao", Dados.Informatizada ? agora.datePart() : Dados.DataOperacao.datePart());
    definir(cp, "DataRegistro", agora.datePart());
    definir(cp, "HoraRegistro", agora.timePart());
    cp.Post();
    const int id = cp.FieldByName("Id").AsInteger();
    // Comes after the post of the counter-entry, whose new id the companion row needs.
    if (!Dados.Informatizada) {
        TKyZDataSet manual;
        contraPartidaManualDataSet(manual, 0);
        manual.Append();
        definir(manual, "ALPContraPartida_Id", id);
        definir(manual, "Usuario_Id_Confirmacao", GetSession().GetAsInteger("Usuario_Id"));
        // A form without a stock row is stored as null, because 0 would point to a record that
        // does not exist.
        definir(manual, "ProdutoIndividual_Id",
                impresso.ProdutoIndividual_Id > 0 ? Variant(impresso.ProdutoIndividual_Id) : Variant::null());
        manual.Post();
        // Done before the commit, while the lock taken by impressoAtual is still held. Another
        // counter-entry waiting for the same form then reads it as used.
        DM->MarcarImpressoComoUtilizado(impresso.Empresa_Codigo, impresso.Modelo_Codigo, impresso.Serie_Codigo,
                                        impresso.Bilhete_Numero);
    }
    tx.commit();
    return id;
}

bool GerarContraPartidaAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    VerificarContraPartidaAlp(alp);
    if (!confirmar(SDesejaContraPartida))
        return false;
    // The manual kind is added at index 1 only when it is available, so any answer other than 1
    // means computerised, including when the list has a single option.
    QStringList tipos{SContraPartidaInformatizada};
    if (ContraPartidaManualDisponivel())
        tipos << SContraPartidaManual;
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(SContraPartida, tipos, tipo))
        return false;
    TContraPartidaAlpDados dados;
    dados.Informatizada = tipo != 1;
    if (!dados.Informatizada) {
        const std::optional<TDateTime> data = perguntarData(SDataDaOperacao, TDateTime::today(), true);
        if (!data)
            return false;
        dados.DataOperacao = *data;
        // Checked here so that a bad date is refused before the form is chosen. The writer checks
        // it again on the locked voucher.
        VerificarDataContraPartidaManual(alp, dados.DataOperacao);
        if (!TServico<ISelecionarImpresso>::Obter().SelecionarImpresso(dados.Impresso))
            return false;
    }
    GravarContraPartidaAlp(Alp_Id, dados);
    InfoMsg(SContraPartidaEfetuada);
    return true;
}

// Gives two kinds of negative answer: an error when the exclusion is forbidden, and false when
// there is no counter-entry to exclude. A refunded voucher raises the error even if it has none.
bool VerificarExclusaoContraPartidaAlp(const TAlp& Alp)
{
    const TPosVenda pos = lerPosVenda(Alp.Id);
    if (pos.ContraPartida_Id > 0 && !pos.ContraPartida_DataCaixa.isZero())
        RaiseError(SContraPartidaNoCaixa);
    if (Alp.Devolvida)
        RaiseError(alpModelo::TextoDevolvida(Alp));
    return pos.ContraPartida_Id > 0;
}

void ApagarContraPartidaAlp(int Alp_Id)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    // Between the question to the user and this point the counter-entry may have entered a cash
    // closing or been excluded by someone else, so the check runs again under the lock.
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    if (!VerificarExclusaoContraPartidaAlp(alp))
        return;
    const int contraPartida = lerPosVenda(Alp_Id).ContraPartida_Id;
    try {
        // The companion row is looked up first and deleted before its parent, to which it refers.
        // A computerised counter-entry has none and gives 0, which skips the block.
        const int manual_Id =
            KyScalar(c, QStringLiteral("SELECT Id FROM AlpContraPartidaManual WHERE ALPContraPartida_Id = :Id"),
                     {{"Id", contraPartida}})
                .toInt();
        if (manual_Id > 0) {
            // Opened by its own id and deleted through the dataset, not by a direct DELETE, so
            // that its audit rows are written.
            TKyZDataSet manual;
            contraPartidaManualDataSet(manual, manual_Id);
            manual.Delete();
        }
        TKyZDataSet cp;
        contraPartidaDataSet(cp, contraPartida);
        cp.Delete();
    } catch (const EAbort&) {
        // EAbort is a silent stop and passes unchanged. Caught below it would be turned into an
        // error message.
        throw;
    } catch (const Exception& e) {
        RaiseError(SProblemasExcluirContraPartida + QLatin1Char('\r') + e.message());
    }
    // Reached when both deletions went through, so the manual row cannot be gone while its
    // counter-entry remains.
    tx.commit();
}

bool ExcluirContraPartidaAlp(int Alp_Id)
{
    if (!VerificarExclusaoContraPartidaAlp(lerAlp(Alp_Id)))
        return false;
    if (!confirmar(SDesejaExcluirContraPartida))
        return false;
    ApagarContraPartidaAlp(Alp_Id);
    return true;
}

// ---- Validity extension

TDateTime GravarProrrogacaoValidadeAlp(int Alp_Id)
{
    return GravarProrrogacaoValidadeAlp(Alp_Id, TTextosProrrogacao());
}

TDateTime GravarProrrogacaoValidadeAlp(int Alp_Id, const TTextosProrrogacao& Textos)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    // A voucher with a counter-entry is finished and is not extended. The zero date tells the
    // caller that nothing was written, and ProrrogarValidadeAlp turns it into false.
    if (alp.ComContraPartida)
        return TDateTime();
    // The section's own day, on the server's clock: a workstation's clock may be wrong or elsewhere.
    const TDateTime agora = DM->Seccionamento_DataHora();
    const TDateTime hoje = agora.datePart();
    // Only an expired voucher is extended, and the validity day still counts as valid: one valid
    // until the 10th is refused on the 10th and extended on the 11th, up to the 12th. A voucher
    // without a validity date goes on.
    if (!alp.DataValidade.isZero() && alp.DataValidade.datePart() >= hoje)
        RaiseError(Textos.NaoVencida);
    const SqlBinds binds = {{"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")},
                            {"Alp_Id", Alp_Id},
                            {"Hoje", hoje, ftDate},
                            {"DataRegistro", hoje, ftDate},
                            {"HoraRegistro", agora.timePart(), ftTime}};
    // Each extension leaves a row here with its user and time. Both statements compute the date
    // from the same :Hoje, so this row and the voucher agree even if midnight passes in between.
    KyExecSQL(c, QStringLiteral(R"(
        INSERT INTO AlpValidade (Usuario_Id, Alp_Id, DataValidade, DataRegistro, HoraRegistro)
        VALUES (:Usuario_Id, :Alp_Id, DATE_ADD(:Hoje, INTERVAL 1 DAY), :DataRegistro, :HoraRegistro))"),
              binds);
    KyExecSQL(c, QStringLiteral("UPDATE Alp SET DataValidade = DATE_ADD(:Hoje, INTERVAL 1 DAY) WHERE Id = :Alp_Id"),
              {{"Hoje", hoje, ftDate}, {"Alp_Id", Alp_Id}});
    // Read back from the voucher, so the caller gets the date as the database stored it. Done
    // before the commit, while the row is still locked.
    const TDateTime nova =
        KyScalar(c, QStringLiteral("SELECT DataValidade FROM Alp WHERE Id = :Alp_Id"), {{"Alp_Id", Alp_Id}})
            .toDateTime();
    tx.commit();
    return nova;
}

bool ProrrogarValidadeAlp(int Alp_Id)
{
    return ProrrogarValidadeAlp(Alp_Id, TTextosProrrogacao());
}

bool ProrrogarValidadeAlp(int Alp_Id, const TTextosProrrogacao& Textos)
{
    if (lerAlp(Alp_Id).ComContraPartida)
        return false;
    if (!confirmar(Textos.Confirmar))
        return false;
    // A counter-entry may have been issued while the question was on the screen. The writer then
    // returns a zero date and no success message is shown.
    if (GravarProrrogacaoValidadeAlp(Alp_Id, Textos).isZero())
        return false;
    InfoMsg(SValidadeProrrogada);
    return true;
}

// ---- Contest

QString TextoCancelamentoPassagem(const QString& Operacao, TDateTime DataHoraServidor)
{
    // The closing line break separates this entry from whatever text is joined after it.
    return THistoricoPassagem::DaSessao(Operacao, DataHoraServidor).Texto() + QStringLiteral("\r\n");
}

// Cancels the tickets without looking at their present situation, so the caller must pass only
// those that may be cancelled. It is called inside a larger transaction by GravarContestacaoAlp
// and on its own by CancelarPassagemComHistorico.
void CancelarPassagensComHistorico(const QList<int>& Passagens, const QString& Operacao, TDateTime DataHoraServidor)
{
    // An empty list would give IN (), which is not valid SQL.
    if (Passagens.isEmpty())
        return;
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    QList<Variant> valores;
    for (int id : Passagens)
        valores << Variant(id);
    SqlBinds binds;
    // Fills binds with one parameter per ticket and returns the matching placeholders, so it has
    // to run before the statement that uses both.
    const QString lista = KyBindList("Passagem", valores, binds);
    KyExecSQL(c, QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id IN (") + lista + QLatin1Char(')'),
              binds);
    // Built once, so the tickets cancelled together carry the same text and the same time.
    const QString texto = TextoCancelamentoPassagem(Operacao, DataHoraServidor);
    // Each ticket's history is numbered on its own, under its row's lock.
    for (int id : Passagens)
        DM->GravarHistoricoPassagem(id, texto);
    tx.commit();
}

void CancelarPassagemComHistorico(int Passagem_Id, const QString& Operacao)
{
    // The time comes from the database server, as in the contest, and not from the workstation.
    CancelarPassagensComHistorico({Passagem_Id}, Operacao,
                                  KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime());
}

// Serves both as the list shown in ContestarAlp and as the source of the ids to cancel. Because
// ids reads the first column, Id must stay first in the SELECT.
std::unique_ptr<TKyZReadOnlyQuery> PassagensEmitidasAlp(SqlConnection& Conexao, int Alp_Id)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT DISTINCT Bilhete.Id,
               CONCAT_WS('   ', Bilhete.Codigo, Bilhete.Modelo, Bilhete.Serie, Bilhete.Bilhete) AS Detalhes
          FROM AlpPassagem
          JOIN AlpPassagemEmitida ON AlpPassagemEmitida.AlpPassagem_Id = AlpPassagem.Id
          JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemEmitida.MVDQA50_Id
         WHERE AlpPassagem.ALP_Id = :Alp_Id
           AND Bilhete.SitBilh = 'N'
         ORDER BY Bilhete.Id)"),
                         {{"Alp_Id", Alp_Id}});
    q->FieldByName("Id").setDisplayLabel(QStringLiteral("Id"));
    Field& detalhes = q->FieldByName("Detalhes");
    detalhes.setDisplayLabel(QStringLiteral("Detalhes da passagem"));
    detalhes.setDisplayWidth(84);
    return q;
}

// Locks the voucher, cancels its valid tickets and reservations, and records the contest and its
// flag, in a single transaction. Returns how many tickets were cancelled.
int GravarContestacaoAlp(int Alp_Id, const QString& Motivo)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    if (alp.Contestada)
        RaiseError(SJaContestada);
    // One server time is used for the ticket histories and for the contest row, so they can be
    // matched later.
    const TDateTime servidor = KyScalar(c, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    // Read under the voucher's lock: what is cancelled is what is valid now.
    const QList<int> emitidas = ids(*PassagensEmitidasAlp(c, Alp_Id));
    QList<int> reservas = reservasValidas(Alp_Id);
    // A ticket that is both a reservation and an issued ticket is treated as issued, so it gets
    // one history entry. With issued 7 and 9 and reservations 9 and 12, only 12 stays in the
    // second list and the result is 3.
    reservas.removeIf([&](int id) { return emitidas.contains(id); });
    CancelarPassagensComHistorico(emitidas, SCancelamentoPassagemContestacao, servidor);
    CancelarPassagensComHistorico(reservas, SCancelamentoReservaContestacao, servidor);
    KyExecSQL(c, QStringLiteral(R"(
        INSERT INTO ALPContestada (ALP_Id, Usuario_Id, DataHoraRegistro, Motivo)
        VALUES (:ALP_Id, :Usuario_Id, :DataHoraRegistro, :Motivo))"),
              {{"ALP_Id", Alp_Id},
               {"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")},
               {"DataHoraRegistro", servidor, ftDateTime},
               {"Motivo", Motivo}});
    // A direct UPDATE leaves no audit row, so the audit is written by the call that follows it,
    // before the commit.
    KyExecSQL(c, QStringLiteral("UPDATE ALP SET Contestada = :Contestada WHERE Id = :ALP_Id"),
              {{"Contestada", 1}, {"ALP_Id", Alp_Id}});
    alpModelo::AuditarContestacao(c, Alp_Id);
    tx.commit();
    return int(emitidas.size() + reservas.size());
}

bool ContestarAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    // This list is what the user is shown. GravarContestacaoAlp reads its own under the lock, so a
    // ticket issued while the dialogs are open is cancelled too.
    const auto emitidas = PassagensEmitidasAlp(DM->Connection, Alp_Id);
    if (alp.Contestada) {
        InfoMsg(SJaContestada);
        return false;
    }
    TKyEditDlg motivo;
    motivo.setTitle(SInformeMotivo);
    motivo.setCaption(SMotivo);
    motivo.setRequired(false);
    motivo.setMaxLength(MotivoContestacaoMax);
    // Cancelling the dialog and leaving it blank, or with spaces alone, give the same empty text
    // and the same error. That is why the dialog itself is not set as required.
    const QString texto = motivo.Execute() ? motivo.Value().trimmed() : QString();
    if (texto.isEmpty())
        RaiseError(SInformarMotivoContestacao);
    // With valid tickets the user confirms and then sees them listed. The list is a second
    // confirmation, not a choice: the row selected is not used, and the cancelling covers the
    // whole set.
    if (!emitidas->IsEmpty()) {
        if (!confirmar(SContestarComEmitidas))
            return false;
        if (!MsgDadosSelecionar(emitidas.get(), 700, 300, SPassagensEmitidas, SPassagensCanceladas))
            return false;
    } else if (!confirmar(SContestarSemEmitidas)) {
        return false;
    }
    GravarContestacaoAlp(Alp_Id, texto);
    InfoMsg(SOperacaoConcluida);
    return true;
}

// ---- Support toggle and corrections

void AtualizarColunaAuditada(SqlConnection& Conexao, const QString& Tabela, int Id, const QString& Coluna,
                             TFieldType Tipo, const Variant& Valor)
{
    // The dataset is described with the key and a single column, so nothing else in the row can
    // change and the audit shows exactly that column. Table and column names go into the statement
    // as text, so callers pass fixed names. It joins the transaction the caller has opened on the
    // connection.
    TKyZDataSet ds;
    ds.setConnection(&Conexao);
    TKyMetadata& m = ds.Metadata();
    m.setTableName(Tabela);
    m.setFilter(Tabela + QStringLiteral(".Id = :Filtro_Id"));
    m.AddField(QStringLiteral("Id"), Tabela + QStringLiteral(".Id"), ftInteger, ffKey | ffReadOnly);
    m.AddField(Coluna, Tabela + QLatin1Char('.') + Coluna, Tipo, ffModify | ffHistory);
    ds.Params().Add(QStringLiteral("Filtro_Id")).setValue(Variant(Id));
    ds.Open();
    // Without this test, a row deleted in the meantime would leave PostValue with no current row
    // to change.
    if (ds.IsEmpty())
        RaiseError(alpModelo::SNenhumRegistro);
    ds.PostValue(Coluna, Valor);
}

void GravarVoltarPendenteAlp(int Alp_Id)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    alpModelo::VerificarRequisitada(alp);
    // Already pending, perhaps changed by another user since the question: there is nothing to
    // write, and no audit row is produced.
    if (!alp.Confirmada)
        return;
    // The total of a voucher in a cash closing has been accounted for, so it may not go back to
    // pending.
    if (alp.NoCaixa())
        RaiseError(SNoCaixa);
    AtualizarColunaAuditada(c, QStringLiteral("Alp"), Alp_Id, QStringLiteral("Confirmada"), ftInteger, 0);
    tx.commit();
}

void GravarVoltarConfirmadaAlp(int Alp_Id)
{
    // The way back to confirmed goes through the checks a confirmation needs, unlike the way to
    // pending, which asks only about the request and the cash closing.
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    alpModelo::VerificarRequisitada(alp);
    if (alp.Confirmada)
        return;
    // A total of zero means that no value has been settled on the voucher yet, so there is nothing
    // to confirm.
    if (alp.Total == Currency())
        RaiseError(SConfirmarEmFechamento);
    alpModelo::VerificarAlteracao(alp);
    // A voucher whose Numero is 0 skips the operator's check.
    if (alp.Numero)
        VerificarConfirmacaoOperador(alp);
    AtualizarColunaAuditada(c, QStringLiteral("Alp"), Alp_Id, QStringLiteral("Confirmada"), ftInteger, 1);
    // Follows the confirmation in the same transaction, so a failure here also leaves the voucher
    // pending.
    alpModelo::EmpurrarValidade(c, Alp_Id);
    tx.commit();
}

bool VoltarPendenteConfirmarAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    alpModelo::VerificarRequisitada(alp);
    // The present state chooses the direction, and the question names it. The checks made here
    // spare a useless question, and the writers repeat them on the locked row.
    if (alp.Confirmada) {
        if (alp.NoCaixa())
            RaiseError(SNoCaixa);
        if (!confirmar(SSuportePendente))
            return false;
        GravarVoltarPendenteAlp(Alp_Id);
    } else {
        if (alp.Total == Currency())
            RaiseError(SConfirmarEmFechamento);
        if (!confirmar(SSuporteConfirmada))
            return false;
        GravarVoltarConfirmadaAlp(Alp_Id);
    }
    InfoMsg(SOperacaoConcluida);
    return true;
}

void GravarAgenciaEmitenteAlp(int Alp_Id, const QString& Codigo)
{
    // The code is resolved before the transaction starts, so an unknown agency is refused without
    // locking the voucher.
    const int secao = secaoPorCodigo(Codigo);
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    verificarOrigemAlteravel(alp);
    // Compared by id and not by the text typed, so "12" and "0012" are recognised as the same
    // agency. GravarAgenciaDestinoAlp makes the mirrored test.
    if (secao == alp.AgenciaDestino_Id)
        RaiseError(SAgenciasIguais);
    // The agency's contract is checked as of now, not as of the date of the sale.
    DM->VerificarSeccionamentoContrato(StrZero(Codigo.trimmed(), 4), TDateTime::now());
    AtualizarColunaAuditada(c, QStringLiteral("Alp"), Alp_Id, QStringLiteral("Seccionamento_Id_AgenciaEmitente"),
                            ftInteger, secao);
    tx.commit();
}

void GravarAgenciaDestinoAlp(int Alp_Id, const QString& Codigo)
{
    // Same steps as for the issuing agency, but without verificarOrigemAlteravel, whose rules
    // concern the origin.
    const int secao = secaoPorCodigo(Codigo);
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    if (secao == alp.AgenciaEmitente_Id)
        RaiseError(SAgenciasIguais);
    DM->VerificarSeccionamentoContrato(StrZero(Codigo.trimmed(), 4), TDateTime::now());
    AtualizarColunaAuditada(c, QStringLiteral("Alp"), Alp_Id, QStringLiteral("Seccionamento_Id_AgenciaDestino"),
                            ftInteger, secao);
    tx.commit();
}

bool AlterarOrigemAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    verificarOrigemAlteravel(alp);
    // The dialog starts from the present code. The new one is validated by the writer, so an error
    // there leaves the voucher as it was.
    const std::optional<QString> nova = perguntarAgencia(SAlterarAgenciaOrigem, alp.AgenciaEmitente_Codigo);
    if (!nova)
        return false;
    GravarAgenciaEmitenteAlp(Alp_Id, *nova);
    return true;
}

bool AlterarDestinoAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    const std::optional<QString> nova = perguntarAgencia(SAlterarAgenciaDestino, alp.AgenciaDestino_Codigo);
    if (!nova)
        return false;
    GravarAgenciaDestinoAlp(Alp_Id, *nova);
    return true;
}

void GravarDataCaixaAlp(int Alp_Id, TDateTime Data)
{
    // Called for its refusal of a voucher that is not there; the row read is not used. A zero date
    // clears the column.
    lerAlp(Alp_Id);
    AtualizarColunaAuditada(DM->Connection, QStringLiteral("Alp"), Alp_Id, QStringLiteral("DataCaixa"), ftDate,
                            dataOuNulo(Data));
}

bool AlterarDataCaixaAlp(int Alp_Id)
{
    // The date is optional here: emptying it takes the voucher out of its cash date, while
    // cancelling changes nothing.
    const std::optional<TDateTime> data = perguntarData(SAlterarDataCaixa, lerAlp(Alp_Id).DataCaixa, false);
    if (!data)
        return false;
    GravarDataCaixaAlp(Alp_Id, *data);
    return true;
}

bool GravarTaxaDespesaAlp(int Alp_Id, Currency Valor)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    // Two different outcomes: an unconfirmed voucher gives false, without a message, and one in a
    // cash closing raises an error.
    if (!alp.Confirmada)
        return false;
    if (alp.NoCaixa())
        RaiseError(SNoCaixa);
    AtualizarColunaAuditada(c, QStringLiteral("Alp"), Alp_Id, QStringLiteral("ValorDespesa"), ftCurrency, Valor);
    tx.commit();
    return true;
}

bool AlterarTaxaDespesaAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    if (!alp.Confirmada)
        return false;
    if (alp.NoCaixa())
        RaiseError(SNoCaixa);
    // The dialog opens on the present expense and changes this copy, so a cancelled edit has no
    // effect.
    Currency valor = alp.ValorDespesa;
    if (!TKyFloatDlg::ClassExecute(SDigiteNovoValor, SValorDaDespesa, valor))
        return false;
    // False here means that the voucher stopped being confirmed while the dialog was open, and the
    // success message is skipped.
    if (!GravarTaxaDespesaAlp(Alp_Id, valor))
        return false;
    InfoMsg(SOperacaoConcluida);
    return true;
}

bool GravarAgenciaContraPartidaAlp(int Alp_Id, const QString& Codigo)
{
    const int secao = secaoPorCodigo(Codigo);
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = lerAlp(Alp_Id, alpModelo::Bloquear);
    // Read after the voucher's lock, so the id and the cash date used below belong to the same
    // moment as the voucher. False tells the caller that there is no counter-entry.
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.ContraPartida_Id <= 0)
        return false;
    verificarAgenciaContraPartida(alp, pos);
    AtualizarColunaAuditada(c, QStringLiteral("AlpContraPartida"), pos.ContraPartida_Id,
                            QStringLiteral("Seccionamento_Id_AgenciaEmitente"), ftInteger, secao);
    tx.commit();
    return true;
}

bool AlterarAgenciaContraPartidaAlp(int Alp_Id)
{
    const TAlp alp = lerAlp(Alp_Id);
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.ContraPartida_Id <= 0)
        return false;
    verificarAgenciaContraPartida(alp, pos);
    const std::optional<QString> nova = perguntarAgencia(SAlterarAgenciaOrigem, pos.ContraPartida_Agencia);
    // Cancelling the dialog gives false without reaching the writer. The same form closes the
    // other counter-entry and refund corrections below.
    return nova && GravarAgenciaContraPartidaAlp(Alp_Id, *nova);
}

// A date column of the voucher's counter-entry or refund (by the id its reader gives); false when
// the voucher has none.
bool gravarDataPosVenda(int Alp_Id, const QString& Tabela, int TPosVenda::*Linha, const QString& Coluna, TDateTime Data)
{
    // Refuses a missing voucher with an error, so that false is left to mean a voucher without
    // this record.
    lerAlp(Alp_Id);
    // Linha is a pointer to a member of TPosVenda and picks which id is used: the counter-entry's
    // or the refund's. It must match Tabela, because the id is looked up in that table.
    const int id = lerPosVenda(Alp_Id).*Linha;
    if (id <= 0)
        return false;
    AtualizarColunaAuditada(DM->Connection, Tabela, id, Coluna, ftDate, dataOuNulo(Data));
    return true;
}

bool GravarDataOperacaoContraPartidaAlp(int Alp_Id, TDateTime Data)
{
    // The date is written as given: the limits of VerificarDataContraPartidaManual belong to the
    // issue of the counter-entry and are not applied to this correction.
    return gravarDataPosVenda(Alp_Id, QStringLiteral("AlpContraPartida"), &TPosVenda::ContraPartida_Id,
                              QStringLiteral("DataOperacao"), Data);
}

bool GravarDataCaixaContraPartidaAlp(int Alp_Id, TDateTime Data)
{
    return gravarDataPosVenda(Alp_Id, QStringLiteral("AlpContraPartida"), &TPosVenda::ContraPartida_Id,
                              QStringLiteral("DataCaixa"), Data);
}

bool GravarDataCaixaDevolucaoAlp(int Alp_Id, TDateTime Data)
{
    return gravarDataPosVenda(Alp_Id, QStringLiteral("AlpDevolucao"), &TPosVenda::Devolucao_Id,
                              QStringLiteral("DataCaixa"), Data);
}

bool AlterarDataOperacaoContraPartidaAlp(int Alp_Id)
{
    lerAlp(Alp_Id);
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.ContraPartida_Id <= 0)
        return false;
    // The operation date is required, so the answer is either a date or a cancel, and the column
    // is not cleared from here.
    const std::optional<TDateTime> data = perguntarData(SAlterarDataOperacao, pos.ContraPartida_DataOperacao, true);
    return data && GravarDataOperacaoContraPartidaAlp(Alp_Id, *data);
}

bool AlterarDataCaixaContraPartidaAlp(int Alp_Id)
{
    lerAlp(Alp_Id);
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.ContraPartida_Id <= 0)
        return false;
    // Unlike the operation date, the cash date may be left empty, which clears it and frees the
    // counter-entry for the operations that refuse one in a closing.
    const std::optional<TDateTime> data = perguntarData(SAlterarDataCaixa, pos.ContraPartida_DataCaixa, false);
    return data && GravarDataCaixaContraPartidaAlp(Alp_Id, *data);
}

bool GravarAgenciaDevolucaoAlp(int Alp_Id, const QString& Codigo)
{
    const int secao = secaoPorCodigo(Codigo);
    // The agency is tested first because this depends on the code alone, without the voucher. It
    // keeps a refund from being moved to an agency that VerificarDevolucaoAlp would not let make
    // one.
    if (DM->VerificarAgenciaKyCard(secao))
        RaiseError(SDevolucaoParceiroKyCard);
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    // The row itself is not used: the call refuses a missing voucher and holds its lock while the
    // refund is read and changed.
    lerAlp(Alp_Id, alpModelo::Bloquear);
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.Devolucao_Id <= 0)
        return false;
    verificarAgenciaDevolucao(pos);
    AtualizarColunaAuditada(c, QStringLiteral("AlpDevolucao"), pos.Devolucao_Id,
                            QStringLiteral("Seccionamento_Id_AgenciaEmitente"), ftInteger, secao);
    tx.commit();
    return true;
}

bool AlterarAgenciaDevolucaoAlp(int Alp_Id)
{
    lerAlp(Alp_Id);
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.Devolucao_Id <= 0)
        return false;
    // Checked before the dialog and again in GravarAgenciaDevolucaoAlp, since the refund may enter
    // a cash closing while the user chooses.
    verificarAgenciaDevolucao(pos);
    const std::optional<QString> nova = perguntarAgencia(SAlterarAgenciaOrigem, pos.Devolucao_Agencia);
    return nova && GravarAgenciaDevolucaoAlp(Alp_Id, *nova);
}

bool AlterarDataCaixaDevolucaoAlp(int Alp_Id)
{
    lerAlp(Alp_Id);
    const TPosVenda pos = lerPosVenda(Alp_Id);
    if (pos.Devolucao_Id <= 0)
        return false;
    // An empty answer clears the refund's cash date, after which its agency can be changed again.
    const std::optional<TDateTime> data = perguntarData(SAlterarDataCaixa, pos.Devolucao_DataCaixa, false);
    return data && GravarDataCaixaDevolucaoAlp(Alp_Id, *data);
}

void ImprimirHistoricoAlp(int Alp_Id)
{
    // The history is printed for confirmed vouchers only; a pending one is refused before the
    // report is prepared.
    if (!lerAlp(Alp_Id).Confirmada)
        RaiseError(SRegistroNaoConfirmado);
    imprimir(RelatorioHistoricoAlp, Alp_Id);
}

void VerificarComprovanteAlp(const TAlp& Alp)
{
    // The code is trimmed before it is compared, since a padded value would match neither
    // constant. The refusal adds the operator's site address, read from the database, to its text.
    const QString codigo = Alp.AgenciaEmitente_Codigo.trimmed();
    if (codigo != SAgenciaSite && codigo != SAgenciaParceiro)
        RaiseError(SSomenteInternet + EnderecoSiteOperador(DM->Connection) + SOuParceiro);
}

void ComprovanteAlp(int Alp_Id)
{
    // The check raises its error before the payment window opens, so that window is reached only
    // for the two accepted agencies.
    VerificarComprovanteAlp(lerAlp(Alp_Id));
    ExibirConsAlpFormaPagamento(Alp_Id);
}
