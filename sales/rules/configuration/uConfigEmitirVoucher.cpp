/*
 * Edits the sale rules that allow a voucher: one master record, its agency, schedule and itinerary
 * lists, its frequencies and its history of situations. The constructor builds the pages,
 * FormCreate ties each page to its datasets, and Preparar describes the master, prepares the rule
 * cycle and the lists, then opens the master on a filter no row meets. TCicloRegra and
 * TListasRegra do the shared work, and the form supplies the tables, texts and options. A new
 * situation goes from the button to the dialog, which calls back IncluirSituacao on the form,
 * after which the master is read again.
 */
#include "uConfigEmitirVoucher.h"

#include "Configuracoes.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaFrequencias.h"
#include "uListaVigencias.h"

#include <QStyle>

#include <memory>

TFConfigEmitirVoucher::TFConfigEmitirVoucher(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FConfigEmitirVoucher"));
    setWindowTitle(QStringLiteral("Configurações para a venda com emissão de voucher."));
    resize(900, 600);
    // The cycle comes first because the lists are built on it. Both get the form as their owner.
    FCiclo = new TCicloRegra(this, VariacaoConfigEmitirVoucher());
    FListas = new TListasRegra(this, FCiclo);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Configurações para a venda com emissão de voucher.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtHoraInicial", .Field = "HoraInicial", .Caption = "Hora inicial", .Width = 8,
             .Into = &edtHoraInicial},
            {.Kind = ckEdit, .Name = "edtHoraFinal", .Field = "HoraFinal", .Caption = "Hora final", .Width = 8,
             .Beside = true, .Into = &edtHoraFinal},
            {.Kind = ckEdit, .Name = "edtUsuario", .Field = "Usuario", .Caption = "Usuário", .Beside = true,
             .ReadOnly = true, .TabStop = false, .Into = &edtUsuario},
            {.Kind = ckEdit, .Name = "edtTempoAntecipacao", .Field = "TempoAntecipacao",
             .Caption = "Tempo de antecipação do embarque", .Width = 8, .Into = &edtTempoAntecipacao},
            {.Kind = ckEdit, .Name = "edtPercentualOcupacaoTrecho", .Field = "PercentualOcupacaoTrecho",
             .Caption = "Percentual de ocupação no trecho", .Width = 10, .Beside = true,
             .Into = &edtPercentualOcupacaoTrecho},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The members keep the address of the list that Criar returns, so FListas must not move the
    // lists it already holds when another is added.
    const auto lista = [this](TDefLista d) { return &FListas->Criar(d); };
    // Congelada = false is what keeps this list editable once the configuration is confirmed. The
    // schedule list below does not set it and so follows the default.
    Agencia = lista({.Item = TItemLista::Agencia,
                     .Tabela = "ConfigEmitirVoucherAgencia",
                     .Titulo = "Agência",
                     .Subtitulo = "Determina as agências emitentes para as configurações para a venda com emissão de "
                                  "voucher.",
                     .Maiusculas = true,
                     .Congelada = false,
                     .RotuloAgencia = "Código",
                     .AgenciaQualquer = true});
    // Both buttons are attached to the agency list, so that list has to exist before them.
    navConfigEmitirVoucherAgenciaUF = FListas->CriarBotaoUF(*Agencia, "navConfigEmitirVoucherAgenciaUF", "Por UF");
    navConfigEmitirVoucherAgenciaLimpar = FListas->CriarBotaoLimpar(*Agencia, "navConfigEmitirVoucherAgenciaLimpar");
    Horario = lista({.Item = TItemLista::Horario,
                     .Tabela = "ConfigEmitirVoucherHorario",
                     .Titulo = "Horário",
                     .Subtitulo = "Determina os horários para as configurações para a venda com emissão de voucher.",
                     .Maiusculas = false});
    // Besides staying open after confirmation, this is the one list here that sets Duplicado.
    Itinerario = lista({.Item = TItemLista::Itinerario,
                        .Tabela = "ConfigEmitirVoucherItinerario",
                        .Titulo = "Itinerário",
                        .Subtitulo = "Determina os itinerários para as configurações para a venda com emissão de "
                                     "voucher.",
                        .Duplicado = true,
                        .Congelada = false});
    // Kept as a reference into the cycle, so the changes to f below reach the page just created
    // and not a copy.
    TCicloRegra::TFrequencias& f = FCiclo->CriarPaginaFrequencia(
        false, "Frequência", "Determina a frequência para as configurações para a venda com emissão de voucher.");
    // The holiday rule stays its list word and the periods' reasons as typed.
    f.Lista->Maiusculas = false;
    f.Vigencias->Maiusculas = false;
    // This has to come before the button below, which is added to the navigator of the situations
    // page.
    FCiclo->CriarPaginaSituacao("Situação", "Situação das configurações para a venda com emissão de voucher.");
    navConfigEmitirVoucherSituacaoNova =
        FCiclo->navSituacao->AddButton(QStringLiteral("navConfigEmitirVoucherSituacaoNova"), QStringLiteral("Nova"),
                                       style()->standardIcon(QStyle::SP_FileIcon));
    navConfigEmitirVoucherSituacaoNova->OnClick = [this](QObject*) { navConfigEmitirVoucherSituacaoNovaClick(); };
    // The menu is made last, when the pages of the form are all in place.
    FCiclo->CriarMenu();
}

void TFConfigEmitirVoucher::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master gets paPost alone: Preparar opens it once, and it has to stay open while the
    // other pages show its detail rows. The list pages below also open and close their own
    // datasets.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    for (TListasRegra::TLista& l : FListas->Listas())
        FPageLinks->Add(l.Pagina, {l.DS}, {paOpen, paClose, paPost});
    TCicloRegra::TFrequencias* f = FCiclo->FrequenciasVenda();
    // One page drives two datasets here, the frequencies and the periods that belong to them.
    FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    // No paPost for the history: its rows are added through IncluirSituacao and not typed on the
    // page.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    // Comes after the links, so the pages already know their datasets when the master is opened.
    Preparar();
}

void TFConfigEmitirVoucher::VerificarAlterar()
{
    // The framework's rule and the cycle's rule must both let the change through; an error raised
    // by the first keeps the second from running.
    TFBaseAssDBMap::VerificarAlterar();
    FCiclo->VerificarAlterar();
}

void TFConfigEmitirVoucher::IncluirSituacao(const QString& Situacao, const QString& Obs)
{
    // Called by the situation dialog when it closes with OK. The cycle writes the row for the
    // current configuration.
    FCiclo->IncluirSituacao(Situacao, Obs);
}

void TFConfigEmitirVoucher::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The field description below receives a bare pointer to this text, so the buffer has to
    // outlive the call. Being static it is filled once, by the first form prepared, and later
    // forms use the same text, which depends on the rule's tables and not on the form.
    static const QByteArray situacao = FCiclo->OrigemSituacao();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "ConfigEmitirVoucher", .Filter = "ConfigEmitirVoucher.Id IS NULL",
                                   .Order = "ConfigEmitirVoucher.Id"}, {
        {.FieldName = "Id", .Origin = "ConfigEmitirVoucher.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "ConfigEmitirVoucher.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descricação", .Flags = editado | ffRequired},
        {.FieldName = "HoraInicial", .Origin = "ConfigEmitirVoucher.HoraInicial", .DataType = ftTime,
         .DisplayLabel = "Hora inicial", .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "HoraFinal", .Origin = "ConfigEmitirVoucher.HoraFinal", .DataType = ftTime,
         .DisplayLabel = "Hora final", .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "TempoAntecipacao", .Origin = "ConfigEmitirVoucher.TempoAntecipacao", .DataType = ftInteger,
         .DisplayLabel = "Tempo de antecipação do embarque", .DefaultValue = 0, .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento)},
        {.FieldName = "PercentualOcupacaoTrecho", .Origin = "ConfigEmitirVoucher.PercentualOcupacaoTrecho",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00%", .DisplayLabel = "Percentual de ocupação no trecho",
         .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "Confirmado", .Origin = "ConfigEmitirVoucher.Confirmado", .DataType = ftInteger,
         .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .Flags = ffReadOnly},
        {.FieldName = "Usuario", .Origin = "(SELECT Usuarios.Nome FROM ConfigEmitirVoucherSituacao AS Ultima"
                                           " JOIN Usuarios ON Usuarios.IdUser = Ultima.Usuario_Id"
                                           " WHERE Ultima.ConfigEmitirVoucher_Id = ConfigEmitirVoucher.Id"
                                           " ORDER BY Ultima.Id DESC LIMIT 1)",
         .DataType = ftString, .Size = 100, .DisplayLabel = "Usuário", .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) {
        // Zero is accepted and means no lead time; a negative value raises and stops the post. The
        // field is passed along so that the error can be tied to it, and its label fills the
        // message.
        Field& f = dsMestre->FieldByName(QStringLiteral("TempoAntecipacao"));
        if (f.AsInteger() < 0)
            RaiseFieldErrorFmt(&f, QStringLiteral("Valor inválido no campo '%s'"), {Variant(f.DisplayLabel())});
    });
    // The cycle and the lists are prepared before the master opens, so that what they hook to it
    // is in place for the first opening.
    FCiclo->Preparar();
    FListas->Preparar();
    dsMestre->Open();
}

void TFConfigEmitirVoucher::navMestreLocalizarClick()
{
    TConfigEmitirVoucher c;
    // The filter set by Preparar matches nothing, so this search is how a stored configuration
    // reaches the screen. Cancelling it changes nothing.
    if (GetBusca().ConfigEmitirVoucher(c))
        Filtrar(dsMestre, QStringLiteral("ConfigEmitirVoucher.Id = ") + QString::number(c.Id));
}

void TFConfigEmitirVoucher::navConfigEmitirVoucherSituacaoNovaClick()
{
    // Zero means that no configuration is current, so there is nothing to which a situation could
    // be added.
    const int id = FCiclo->RegraAtual();
    if (id == 0)
        RaiseError(SMsgRegraNenhumRegistro);
    // The newest situation is read from the table, because the rows on screen may be older than
    // what another user has recorded. The highest Id counts as the newest. A configuration with no
    // situation yields an empty text, which passes the test below.
    const QString atual = KyScalar(*dsMestre->Connection(),
                                   QStringLiteral("SELECT Situacao FROM ConfigEmitirVoucherSituacao"
                                                  " WHERE ConfigEmitirVoucher_Id = :Id ORDER BY Id DESC LIMIT 1"),
                                   {{"Id", id}})
                              .toString();
    if (atual.compare(QStringLiteral("Cancelado"), Qt::CaseInsensitive) == 0)
        RaiseError(QStringLiteral("Este registro já foi cancelado."));
    // False when the dialog was cancelled: nothing was recorded, so nothing needs reading again.
    if (!ExecutarConfigEmitirVoucherSituacaoDlg(this))
        return;
    // The history is loaded only while its page has it open. When closed it is left alone, as the
    // page reads it on opening.
    if (FCiclo->dsSituacao->Active())
        FCiclo->dsSituacao->RefreshAll();
    // The master must be read again even though its own row did not change: its Usuario column is
    // a subquery on the newest situation row, and Situacao is an expression supplied by the cycle.
    dsMestre->RefreshRecord();
}

TFConfigEmitirVoucherSituacaoDlg::TFConfigEmitirVoucherSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FConfigEmitirVoucherSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação da configuração para a venda com emissão de voucher"));
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação da configuração para a venda com emissão de voucher."));
    // The three texts are what gets stored, and "Cancelado" must match the word that
    // navConfigEmitirVoucherSituacaoNovaClick compares with. The reason takes up to 100
    // characters.
    MontarSituacao({QStringLiteral("Normal"), QStringLiteral("Bloqueado"), QStringLiteral("Cancelado")}, "edtObs",
                   "Motivo", 100);
    // The base dialog creates the note box; edtObs is a second pointer to it and owns nothing.
    edtObs = edtNota;
    // The box may be left empty on the way to another control. The reason is demanded when the
    // dialog closes with OK.
    edtObs->setValidateOnExit(false);
}

void TFConfigEmitirVoucherSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    // Cancelling, or a close the base has already refused, skips the checks and the write.
    if (!CanClose || ModalResult() != mrOk)
        return;
    // The situation is checked before the reason, so with both missing the user hears about the
    // situation first.
    VerificarSituacao();
    // Spaces alone count as blank. The focus is set before the error because raising leaves the
    // method, and the dialog then waits on the box to be filled.
    if (edtObs->Text().trimmed().isEmpty()) {
        edtObs->setFocus();
        RaiseErrorFmt(QStringLiteral("O campo '%s' não pode ficar em branco"), {Variant(QStringLiteral("Motivo"))});
    }
    // The write happens while the close can still be refused, so an error from it reaches the user
    // with the typed text still on screen. Without a Registro the dialog closes and records
    // nothing.
    if (Registro)
        Registro->IncluirSituacao(cbxSituacao->Text(), edtObs->Text());
}

TFConfigEmitirVoucher* ExibirConfigEmitirVoucher()
{
    return ShowForm<TFConfigEmitirVoucher>(nullptr);
}

bool ExecutarConfigEmitirVoucherSituacaoDlg(TFConfigEmitirVoucher* Registro)
{
    // The pointer destroys the dialog on each way out, an exception included. The form is also its
    // owner, but a Qt child that is deleted leaves its parent's list, so it is not destroyed
    // twice.
    std::unique_ptr<TFConfigEmitirVoucherSituacaoDlg> dlg(CreateForm<TFConfigEmitirVoucherSituacaoDlg>(Registro));
    // Must be set before ShowModal, because the close handler writes through it.
    dlg->Registro = Registro;
    return dlg->ShowModal() == mrOk;
}
