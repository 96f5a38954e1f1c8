// The tele-sale screen's itinerary and tickets pages: the navigators, the grid with its limit
// discount, the limit warning, the open and reserved lines, the delete, the reservations'
// commands and the issued tickets. The rules are LinhasAlp's and TeleVenda's; what the pages share
// with the agency voucher's lines page is PaginaLinhasAlp's.

#include "uAlpTeleVenda.h"

#include "AlpModelo.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "LinhasAlp.h"
#include "PaginaLinhasAlp.h"
#include "PartidaConsHorario.h"
#include "TeleVenda.h"
#include "uAlpAgenciaAdicionalTarifa.h"
#include "uAlpAgenciaDesconto.h"
#include "uAlpTelevendaPassageiroDlg.h"
#include "uConsHorarioDlg.h"
#include "uDetalhePassagem.h"
#include "uReservarPoltrona.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QLabel>
#include <QStyle>

#include <memory>

using paginaLinhasAlp::ComLinha;

// ---- The pages

void TFAlpTeleVenda::criarItinerarios(TKywwDBNavigator* Itinerarios, TKywwDBNavigator* Reserva,
                                      TKywwDBNavigator* Passagem)
{
    QStyle* estilo = style();
    // The buttons are members, since atualizarItinerarios enables and disables them later; their
    // clicks are lambdas that run the screen's own methods.
    TKywwDBNavigator* nav = Itinerarios;
    navItinerariosNovo = nav->InsertButton(QStringLiteral("navItinerariosNovo"), QStringLiteral("Novo"),
                                           estilo->standardIcon(QStyle::SP_FileIcon), nbsPost);
    navItinerariosNovo->OnClick = [this](QObject*) { navItinerariosNovoClick(); };
    navItinerariosExcluir = nav->InsertButton(QStringLiteral("navItinerariosExcluir"), QStringLiteral("Excluir"),
                                              estilo->standardIcon(QStyle::SP_TrashIcon), nbsPost);
    navItinerariosExcluir->OnClick = [this](QObject*) { navItinerariosExcluirClick(); };
    // The navigator's own post button, only remembered here; its click is not replaced.
    navItinerariosSalvar = nav->Button(nbsPost);
    // A plain refresh would read the lines alone. This click goes through RecarregarItinerarios,
    // so the reservations, the limit and the pages follow, and the current line is looked up when
    // the button is clicked, not when it is created.
    nav->Button(nbsRefresh)->OnClick = [this](QObject*) { RecarregarItinerarios(linhaAtual()); };
    navItinerariosDescontos = nav->AddButton(QStringLiteral("navItinerariosDescontos"), QStringLiteral("Descontos"),
                                             estilo->standardIcon(QStyle::SP_FileDialogListView));
    navItinerariosDescontos->OnClick = [this](QObject*) { navItinerariosDescontosClick(); };
    navItinerariosAdicional = nav->AddButton(QStringLiteral("navItinerariosAdicional"), QStringLiteral("Adicional"),
                                             estilo->standardIcon(QStyle::SP_FileDialogContentsView));
    navItinerariosAdicional->OnClick = [this](QObject*) { navItinerariosAdicionalClick(); };
    navItinerariosPassageiros =
        nav->AddButton(QStringLiteral("navItinerariosPassageiros"), QStringLiteral("Passageiros"),
                       estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
    navItinerariosPassageiros->OnClick = [this](QObject*) { navItinerariosPassageirosClick(); };

    paginaLinhasAlp::CriarBotoesReserva(*this, *Reserva);

    TKywwDBNavigator* navEmitida = Passagem;
    navPassagemNovo = navEmitida->InsertButton(QStringLiteral("navPassagemNovo"), QStringLiteral("Novo"),
                                               estilo->standardIcon(QStyle::SP_FileIcon), nbsCancel);
    navPassagemNovo->OnClick = [this](QObject*) { navPassagemNovoClick(); };
    navPassagemExcluir = navEmitida->InsertButton(QStringLiteral("navPassagemExcluir"), QStringLiteral("Excluir"),
                                                  estilo->standardIcon(QStyle::SP_TrashIcon), nbsCancel);
    // The row is tested again at the click, because Delete needs a current ticket and must not
    // rely on the button's enabled state alone.
    navPassagemExcluir->OnClick = [this](QObject*) {
        if (ComLinha(*dsPassagem))
            dsPassagem->Delete();
    };
    navPassagemDetalhes = navEmitida->AddButton(QStringLiteral("navPassagemDetalhes"), QStringLiteral("Detalhes"),
                                                estilo->standardIcon(QStyle::SP_FileDialogInfoView));
    navPassagemDetalhes->OnClick = [this](QObject*) { navPassagemDetalhesClick(); };
    VincularServico<IDetalhePassagem>(static_cast<QAbstractButton*>(navPassagemDetalhes));

    paginaLinhasAlp::PrepararGrade(*grdItinerarios, [this] { grdItinerariosEditButtonClick(); });

    // The limit warning and the lines' total, under the grid.
    lblLimite = new QLabel(pagItinerario);
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // lblLimite has to exist by now, since it is handed over to be placed in the bar with the
    // total.
    lblTotal = paginaLinhasAlp::CriarBarra(*pagItinerario, *grdItinerarios, lblLimite, QStringLiteral("lblTotal"));

    // Each of the three sources refreshes the buttons of all the pages, because some depend on two
    // datasets: the reservation buttons need both the line and its reservation. The casts give the
    // list a single element type.
    for (DataSource* s : {static_cast<DataSource*>(dtsItinerario), static_cast<DataSource*>(dtsReserva),
                          static_cast<DataSource*>(dtsPassagem)}) {
        connect(s, &DataSource::dataChange, this, [this] { atualizarItinerarios(); });
        connect(s, &DataSource::stateChange, this, [this] { atualizarItinerarios(); });
    }
}

// Hooks the screen to the datasets' events through FEventos. A write ends in a full reload that is
// given the current line's Id, while the two handlers below veto an edit or a post by throwing.
void TFAlpTeleVenda::ligarItinerarios()
{
    paginaLinhasAlp::LigarLinhas(FEventos, *dsItinerario, *dsReserva, *dsMestre->Connection(),
                                 "Seccionamento_Id_Embarque", "Seccionamento_Id_Desembarque", this,
                                 // The line's derived parts, the tele-sale's totals and the limit follow
                                 // what was written.
                                 [this] { RecarregarItinerarios(linhaAtual()); });
    // The right to reserve seats lets its holder change a line of a closed tele-sale.
    FEventos.Ligar(dsItinerario->BeforeEdit, [this](DataSet&) {
        if (!DM->ActionList.Permitido("actTelevendaFazerReserva"))
            VerificarAlteracao(AlpAtual());
    });
    // The right to include lines is asked for on every post, including that of an existing line.
    // EAbort carries no message of its own. The closed tele-sale check is repeated here because a
    // new line reaches the post without passing through BeforeEdit.
    FEventos.Ligar(dsItinerario->BeforePost, [this](DataSet&) {
        if (!DM->ActionList.Permitido("actIncluirItinerarioTelevenda"))
            throw EAbort();
        if (!DM->ActionList.Permitido("actTelevendaFazerReserva"))
            VerificarAlteracao(AlpAtual());
    });
}

// Gives 0 when there is no current line. Callers use that 0 as their test, so an operation that
// needs a line must check it before going on.
int TFAlpTeleVenda::linhaAtual() const
{
    return ComLinha(*dsItinerario) ? dsItinerario->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}

void TFAlpTeleVenda::atualizarItinerarios()
{
    // One button stands for all: criarItinerarios creates this one first and connects the sources
    // last, so a call that comes before the pages are built has nothing to update.
    if (!navItinerariosNovo)
        return;
    const bool linha = ComLinha(*dsItinerario);
    // A new line needs a tele-sale but no current line. With a tele-sale open and no lines, Novo
    // can be enabled while Excluir, Descontos, Adicional and Passageiros stay disabled.
    navItinerariosNovo->setEnabled(AlpAtual() > 0 && DM->ActionList.Permitido("actIncluirItinerarioTelevenda"));
    navItinerariosExcluir->setEnabled(linha && DM->ActionList.Permitido("actExcluirItinerarioTelevenda"));
    navItinerariosDescontos->setEnabled(linha);
    navItinerariosAdicional->setEnabled(linha);
    navItinerariosPassageiros->setEnabled(linha);
    paginaLinhasAlp::AtualizarBotoesReserva(*this, linha, ComLinha(*dsReserva));
    navPassagemNovo->setEnabled(AlpAtual() > 0 && DM->ActionList.Permitido("actIncluirPassagemTelevenda"));
    navPassagemExcluir->setEnabled(ComLinha(*dsPassagem) && DM->ActionList.Permitido("actExcluirPassagemTelevenda"));
    // The details come from a registered service; with none registered the button stays disabled
    // even on a valid ticket.
    navPassagemDetalhes->setEnabled(ComLinha(*dsPassagem) && TServico<IDetalhePassagem>::Registrado());
}

// The common end of the operations that change lines or reservations. The datasets are read first,
// so that the limit and the pages are worked out from fresh rows, and the permissions are applied
// last, after the pages have been enabled. Callers that must return to a line take its Id before
// they start.
void TFAlpTeleVenda::RecarregarItinerarios(int Linha_Id)
{
    paginaLinhasAlp::LerLinhas(*dsMestre, AlpAtual(), *dsItinerario, *dsReserva, Linha_Id);
    AtualizarLimite();
    HabilitarPaginas();
    AplicarPermissoes();
}

int TFAlpTeleVenda::ContarReservasAtivas(int Linha_Id)
{
    return televenda::ContarReservasAtivas(*dsMestre->Connection(), Linha_Id);
}

TFConsHorarioDlg* TFAlpTeleVenda::ConsHorario()
{
    return paginaLinhasAlp::ConsHorario(FConsHorario, this, televenda::STituloConsHorario);
}

// ---- A new line

void TFAlpTeleVenda::navItinerariosNovoClick()
{
    // Pending edits are settled before the Id is read, so the checks below work on a saved
    // tele-sale.
    VerificarSalvar();
    const int alp = AlpAtual();
    if (alp == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    VerificarAlteracao(alp);
    // Only Yes leads to the seat reservation; any other answer goes on to the open line, and No is
    // the default button.
    if (MessageDlgDef(linhasAlp::SReservarPoltrona, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes)
        NovoItinerarioReservado();
    else
        NovoItinerarioAberto();
}

// Handed to NovaLinhaAberta as its check of the chosen departure. It refuses by throwing and
// returns nothing when the departure is accepted.
void TFAlpTeleVenda::VerificarHorario()
{
    TFConsHorarioDlg* d = ConsHorario();
    // Without a departure in the dialog there is nothing to check, so the operation ends here,
    // before PartidaConsHorario reads one.
    if (!TemPartidaConsHorario(*d))
        throw EAbort();
    linhasAlp::VerificarHorarioPartida(*dsMestre->Connection(), PartidaConsHorario(*d));
}

void TFAlpTeleVenda::NovoItinerarioAberto()
{
    if (AlpAtual() == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    VerificarSalvar();
    // The master row is read again only after VerificarSalvar, so that the refresh does not meet
    // an edit still pending.
    dsMestre->RefreshRecord();
    const paginaLinhasAlp::TLinhaAberta l =
        paginaLinhasAlp::NovaLinhaAberta(*dsMestre->Connection(), *ConsHorario(), AlpAtual(),
                                         [this](const linhasAlp::TPartidaLinha&) { VerificarHorario(); });
    // An Id of 0 means no line was written, so there is neither a passenger to name nor anything
    // to reload.
    if (l.Id == 0)
        return;
    // The line is written whatever the passengers' dialog answers: they may be named later.
    auto recarregar = qScopeGuard([this, id = l.Id] { RecarregarItinerarios(id); });
    // The quantity and the confirmed flag come from the returned line, not from dsItinerario,
    // which is read again only when the guard above runs. That happens after this dialog closes,
    // even if it throws.
    ExecutarPassageiroTelevendaDlg(l.Id, l.Quantidade, l.Alp.Confirmada, this);
}

void TFAlpTeleVenda::NovoItinerarioReservado()
{
    SqlConnection& conexao = *dsMestre->Connection();
    auto janela = paginaLinhasAlp::JanelaNovasReservas(this, alpModelo::LerAlp(conexao, AlpAtual()),
                                                       linhasAlp::LerLinha(conexao, linhaAtual()));
    // The 0 says that no open line is replaced; navReservaFazerClick passes the line's Id instead.
    reservar(*janela, 0);
}

void TFAlpTeleVenda::GravarReservaItinerario(QObject*, int Reserva_Id, int ConexaoViagem_Id,
                                             const QString& ConexaoEmbarque, const QString& ConexaoDesembarque)
{
    // FReservas is set only by reservar and dropped when its run finishes, so a save arriving
    // outside a run is refused rather than written to no tele-sale.
    if (!FReservas)
        RaiseError(alpModelo::SNenhumRegistro);
    FReservas->Gravar(Reserva_Id, ConexaoViagem_Id, ConexaoEmbarque, ConexaoDesembarque);
}

// Runs the seat window for the current tele-sale. Each save in the window travels through OnGravar
// and GravarReservaItinerario to FReservas, and the callback at the end clears that object and
// reloads the lines. LinhaSubstituida_Id is the open line to replace, or 0.
bool TFAlpTeleVenda::reservar(TFReservarPoltrona& Janela, int LinhaSubstituida_Id)
{
    // The local pointer shares ownership with FReservas. ExecutarReservas works on a reference to
    // this object, so it must outlive the reset made inside the callback.
    const auto linhas = std::make_shared<linhasAlp::TReservaLinhasAlp>(AlpAtual(), LinhaSubstituida_Id);
    FReservas = linhas;
    Janela.OnGravar = [this](QObject* Sender, int Reserva_Id, int ConexaoViagem_Id, const QString& Embarque,
                             const QString& Desembarque) {
        GravarReservaItinerario(Sender, Reserva_Id, ConexaoViagem_Id, Embarque, Desembarque);
    };
    return paginaLinhasAlp::ExecutarReservas(Janela, *linhas, linhaAtual(), [this](int linha) {
        FReservas.reset();
        RecarregarItinerarios(linha);
    });
}

// ---- Deleting a line

void TFAlpTeleVenda::navItinerariosExcluirClick()
{
    // Taken before the Cancel below, which can leave the dataset on another row or on none.
    const int id = linhaAtual();
    if (id == 0)
        return;
    // Changes still being typed are dropped, not posted: the row is about to go, and a post would
    // run its checks and write it for nothing.
    if (dsItinerario->IsEditing())
        dsItinerario->Cancel();
    SqlConnection& conexao = *dsMestre->Connection();
    // A line that still has a normal reservation is kept, and the user is only told why.
    if (televenda::LinhaComReservaNormal(conexao, id)) {
        InfoMsg(televenda::SReservaVinculada);
        return;
    }
    televenda::ExcluirItinerario(conexao, id);
    // No Id is passed, as the line that was current no longer exists.
    RecarregarItinerarios();
}

// ---- The line's details

void TFAlpTeleVenda::navItinerariosDescontosClick()
{
    if (const int id = linhaAtual())
        ExibirAlpAgenciaDesconto(id);
}

void TFAlpTeleVenda::navItinerariosAdicionalClick()
{
    if (const int id = linhaAtual())
        ExibirAlpAgenciaAdicionalTarifa(id);
}

void TFAlpTeleVenda::navItinerariosPassageirosClick()
{
    const int id = linhaAtual();
    if (id == 0)
        return;
    // The quantity belongs to the line and the confirmation to the tele-sale, hence the two
    // datasets. Only the value 1 counts as confirmed.
    ExecutarPassageiroTelevendaDlg(id, dsItinerario->FieldByName(QStringLiteral("Quantidade")).AsInteger(),
                                   dsMestre->FieldByName(QStringLiteral("Confirmada")).AsInteger() == 1, this);
}

// ---- The limit discount

void TFAlpTeleVenda::grdItinerariosEditButtonClick()
{
    // The test is whether a value came back, not whether it differs from zero: a limit of 0 is
    // still applied, and only an empty result leaves the line as it was.
    if (const std::optional<Currency> valor = paginaLinhasAlp::DescontoLimitePercentual(*grdItinerarios, *dsItinerario))
        VerificarDescontoLimite(*valor);
}

void TFAlpTeleVenda::DescontoLimiteSetText(Field& Sender, const QString& Texto)
{
    const QString t = Texto.trimmed();
    // Blank text removes the limit without any check. For example, three spaces are trimmed to
    // nothing and clear the field, while " 10 " goes on as 10.
    if (t.isEmpty()) {
        Sender.Clear();
        return;
    }
    // The number is not stored in Sender here; AplicarDescontoLimite receives the dataset and the
    // value, as it does for the edit button.
    VerificarDescontoLimite(StrToCurr(t));
}

void TFAlpTeleVenda::VerificarDescontoLimite(Currency Valor)
{
    paginaLinhasAlp::AplicarDescontoLimite(*dsMestre->Connection(), *dsItinerario, AlpAtual(), Valor, FConsHorario);
}

// ---- Reservations

void TFAlpTeleVenda::navReservaFazerClick()
{
    VerificarSalvar();
    const int alpId = AlpAtual();
    if (alpId == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    SqlConnection& conexao = *dsMestre->Connection();
    const linhasAlp::TLinhaAlp l = linhasAlp::LerLinha(conexao, linhaAtual());
    // Checked before the window opens, so the user does not choose seats for a line that cannot
    // take more.
    linhasAlp::VerificarMaisReservas(l);
    // The open line gives way to the reserved ones inside the reservation's own save.
    reservar(*paginaLinhasAlp::JanelaReservasLinha(this, alpModelo::LerAlp(conexao, alpId), l), l.Id);
}

void TFAlpTeleVenda::navReservaDetalhesClick()
{
    paginaLinhasAlp::AbrirDetalhe(*dsReserva, "Codigo", "Bilhete");
}

void TFAlpTeleVenda::navReservaCancelarClick()
{
    if (!ComLinha(*dsReserva))
        return;
    VerificarAlteracao(AlpAtual());
    // Kept before the cancellation so that the reload can be given the same line.
    const int linha = linhaAtual();
    if (!paginaLinhasAlp::ConfirmarCancelamento(*dsMestre->Connection(),
                                                dsReserva->FieldByName(QStringLiteral("MVDQA50_Id")).AsInteger()))
        return;
    // A false answer means the reservation was not cancelled, so the screen is left as it is.
    if (!TServico<ICancelarReserva>::Obter().CancelarReserva(paginaLinhasAlp::Chave(*dsReserva, "Codigo", "Bilhete")))
        return;
    RecarregarItinerarios(linha);
}

void TFAlpTeleVenda::navReservaTransferirClick()
{
    if (!ComLinha(*dsReserva))
        return;
    const int linha = linhaAtual();
    // The line's Id is captured by value: the reload gets the line that was current at the click,
    // whatever is current when the callback runs.
    paginaLinhasAlp::TransferirReserva(paginaLinhasAlp::Chave(*dsReserva, "Codigo", "Bilhete"),
                                       [this, linha] { RecarregarItinerarios(linha); });
}

// ---- Issued tickets

void TFAlpTeleVenda::navPassagemNovoClick()
{
    paginaLinhasAlp::VincularPassagem(*dsPassagem, AlpAtual());
}

// Issued tickets are found by "Empresa" and "Bilhete", whereas the reservations' commands use
// "Codigo" and "Bilhete".
void TFAlpTeleVenda::navPassagemDetalhesClick()
{
    paginaLinhasAlp::AbrirDetalhe(*dsPassagem, "Empresa", "Bilhete");
}
