// The agency voucher screen's lines page: its navigators, grid, legend and total, the new line
// (reserved seats or an open line), the delete, the limit discount, the fare change, the web
// credit and the reservations' commands. The rules are LinhasAlp's; what the page shares with the
// tele-sale's itinerary page is PaginaLinhasAlp's.

#include "uAlpAgencia.h"

#include "AlpModelo.h"
#include "ConsultaAlp.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "LinhasAlp.h"
#include "PaginaLinhasAlp.h"
#include "PartidaConsHorario.h"
#include "uAlpAgenciaAdicionalTarifa.h"
#include "uAlpAgenciaDesconto.h"
#include "uConsHorarioDlg.h"
#include "uMsgDadosDlg.h"
#include "uReservarPoltrona.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStyle>

#include <memory>

using paginaLinhasAlp::ComLinha;

// ---- The schedule dialog's departure

linhasAlp::TPartidaLinha PartidaConsHorario(const TFConsHorarioDlg& d)
{
    // The trip, times and categories come from the schedule row the dialog is on, the four section
    // codes from its edits. Those edits are read at the moment of the call, so both halves belong
    // together only while the edits still hold what the row was searched with.
    linhasAlp::TPartidaLinha p;
    const auto dado = [&d](const char* campo) { return d.PegaDado(QLatin1String(campo)); };
    p.Viagem_Id = dado("Viagem_Id").toInt();
    p.Conexao_Id = dado("Conexao_Id").toInt();
    p.Linha_Codigo = dado("Linha_Codigo").toString();
    p.Sentido = dado("Sentido").toString();
    p.DataHoraSaida = dado("DataHoraSaida").toDateTime();
    p.Empresa_Nome = dado("Empresa_Nome").toString();
    p.Categoria_Codigo = dado("Categoria_Codigo").toString();
    p.CategoriaZVD_Lista = dado("CategoriaZVD_Lista").toString();
    p.Origem_Codigo = d.edtOrigem_Codigo->Text().trimmed();
    p.Destino_Codigo = d.edtDestino_Codigo->Text().trimmed();
    p.Embarque_Codigo = d.edtEmbarque_Codigo->Text().trimmed();
    p.Desembarque_Codigo = d.edtDesembarque_Codigo->Text().trimmed();
    return p;
}

bool TemPartidaConsHorario(const TFConsHorarioDlg& d)
{
    // The open state is tested first, so that a schedule never searched counts as having no
    // departure and IsEmpty is not asked of a closed dataset.
    return d.cdsHorario->Active() && !d.cdsHorario->IsEmpty();
}

// ---- The page

void TFAlpAgencia::criarLinhas()
{
    QStyle* estilo = style();
    TKywwDBNavigator* nav = navAlpPassagem;
    navLinhaNovo = nav->InsertButton(QStringLiteral("navLinhaNovo"), QStringLiteral("Novo"),
                                     estilo->standardIcon(QStyle::SP_FileIcon), nbsCancel);
    navLinhaNovo->OnClick = [this](QObject*) { navLinhaNovoClick(); };
    navLinhaExcluir = nav->InsertButton(QStringLiteral("navLinhaExcluir"), QStringLiteral("Excluir"),
                                        estilo->standardIcon(QStyle::SP_TrashIcon), nbsCancel);
    navLinhaExcluir->OnClick = [this](QObject*) { navLinhaExcluirClick(); };
    // Salvar is the navigator's own post button, kept in a member; Novo and Excluir above are
    // buttons added to the navigator.
    navLinhaSalvar = nav->Button(nbsPost);
    // The total is a label filled by a query, not a control bound to the lines, so the refresh
    // button has to bring it and the page's labels up to date by itself.
    nav->Button(nbsRefresh)->OnClick = [this](QObject*) {
        AtualizarTotalLinhas();
        AtualizarRotulos();
    };
    navLinhaDescontos = nav->AddButton(QStringLiteral("navLinhaDescontos"), QStringLiteral("Descontos"),
                                       estilo->standardIcon(QStyle::SP_FileDialogListView));
    navLinhaDescontos->OnClick = [this](QObject*) { navLinhaDescontosClick(); };
    navLinhaAdicional = nav->AddButton(QStringLiteral("navLinhaAdicional"), QStringLiteral("Adicional"),
                                       estilo->standardIcon(QStyle::SP_FileDialogContentsView));
    navLinhaAdicional->OnClick = [this](QObject*) { navLinhaAdicionalClick(); };
    navLinhaDetalhes = nav->AddButton(QStringLiteral("navLinhaDetalhes"), QStringLiteral("&Detalhes"),
                                      estilo->standardIcon(QStyle::SP_FileDialogInfoView));
    navLinhaDetalhes->OnClick = [this](QObject*) { navLinhaDetalhesClick(); };

    paginaLinhasAlp::CriarBotoesReserva(*this, *navAlpPassagemReserva);

    paginaLinhasAlp::PrepararGrade(*grdPassagem, [this] { grdPassagemEditButtonClick(); });
    // The double click stands for the Detalhes button and obeys its enabled state, so on a line
    // without web credit it does nothing.
    grdPassagem->OnDblClick = [this](TDBGrid&) {
        KyGuarded([this] {
            if (navLinhaDetalhes->isEnabled())
                navLinhaDetalhesClick();
        });
    };
    // The colours are read with ViewValue for the row being drawn, not from the dataset's current
    // record, which would paint the whole grid alike. Web credit is tested first: a row with both
    // ExistePessoaCredito and TotalBus filled is red, one with TotalBus alone is blue.
    grdPassagem->OnGetColor = [](TKyDBGrid& grid, const Field&, QColor&, QColor& fonte) {
        DataSet* d = grid.dataSet();
        const int r = grid.DrawnRow();
        if (!d || r < 0)
            return;
        const Field* credito = d->FindField(QStringLiteral("ExistePessoaCredito"));
        const Field* totalBus = d->FindField(QStringLiteral("TotalBus"));
        if (credito && !d->ViewValue(r, *credito).isNull())
            fonte = Qt::red;
        else if (totalBus && !d->ViewValue(r, *totalBus).isNull())
            fonte = Qt::blue;
    };
    popPassagem = new QMenu(grdPassagem);
    popPassagem->setObjectName(QStringLiteral("popPassagem"));
    mniAlterarTarifa = popPassagem->addAction(QStringLiteral("Alterar tarifa"));
    mniAlterarTarifa->setObjectName(QStringLiteral("mniAlterarTarifa"));
    KyConnect(mniAlterarTarifa, &QAction::triggered, this, [this] { mniAlterarTarifaClick(); });
    grdPassagem->setPopupMenu(popPassagem);

    // The legend of the web credit's colour and the lines' total, under the grid.
    lblCreditoSite = new QLabel(linhasAlp::SCreditoLegenda, pagItinerarios);
    lblCreditoSite->setObjectName(QStringLiteral("lblCreditoSite"));
    lblCreditoSite->setStyleSheet(QStringLiteral("color: red;"));
    lblTotalLinhas =
        paginaLinhasAlp::CriarBarra(*pagItinerarios, *grdPassagem, lblCreditoSite, QStringLiteral("lblTotalLinhas"));
    // The label must exist before this call, which writes to it without a test.
    AtualizarTotalLinhas();

    // Connected last, once the buttons and the menu item that atualizarLinhas touches have been
    // created. Both datasets are followed because the reservation buttons depend on the line and
    // on its reservation, and the state signals cover an edit that starts or ends on the same row.
    connect(dtsAlpPassagem, &DataSource::dataChange, this, [this] { atualizarLinhas(); });
    connect(dtsAlpPassagem, &DataSource::stateChange, this, [this] { atualizarLinhas(); });
    connect(dtsAlpPassagemReserva, &DataSource::dataChange, this, [this] { atualizarLinhas(); });
    connect(dtsAlpPassagemReserva, &DataSource::stateChange, this, [this] { atualizarLinhas(); });
}

void TFAlpAgencia::ligarLinhas()
{
    // The handlers below keep a reference to this connection, not to dsMestre, so the connection
    // object has to outlive them and they would not follow a later change of dsMestre's
    // connection.
    SqlConnection& conexao = *dsMestre->Connection();
    paginaLinhasAlp::LigarLinhas(FEventos, *dsAlpPassagem, *dsAlpPassagemReserva, conexao, "Embarque_Id",
                                 "Desembarque_Id", this,
                                 // The line's derived parts and the voucher's totals follow what was written.
                                 [this] { RecarregarLinhas(linhaAtual()); });
    // A line paid with web credit is refused before it enters edit. For the others
    // VerificarAlteracao checks the voucher itself, with the id current at the time of the edit.
    FEventos.Ligar(dsAlpPassagem->BeforeEdit, [this, &conexao](DataSet& ds) {
        if (!ds.FieldByName(QStringLiteral("ExistePessoaCredito")).IsNull())
            RaiseError(linhasAlp::SCreditoAlterar);
        alpModelo::VerificarAlteracao(conexao, AlpAtual());
    });
    // The right to include a line is asked for at every post, so it also covers a change to an
    // existing one. The voucher is checked again here because it may have changed in the database
    // since the edit began, and an insert does not pass through BeforeEdit.
    FEventos.Ligar(dsAlpPassagem->BeforePost, [this, &conexao](DataSet&) {
        if (!DM->ActionList.Permitido("actIncluirItinerarioALP"))
            throw EAbort();
        alpModelo::VerificarAlteracao(conexao, AlpAtual());
    });
}

int TFAlpAgencia::linhaAtual() const
{
    // Zero stands for no current line. The commands of this page test for it or pass it on, so it
    // must stay distinct from any real Id.
    return ComLinha(*dsAlpPassagem) ? dsAlpPassagem->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}

void TFAlpAgencia::atualizarLinhas()
{
    // The first button created tells whether the page has been built; before criarLinhas the
    // pointers used below are still null.
    if (!navLinhaNovo)
        return;
    const bool linha = ComLinha(*dsAlpPassagem);
    // The field is read only when there is a line. Credit alone enables Detalhes, while the
    // discount and extra fare buttons open for any line.
    const bool credito = linha && !dsAlpPassagem->FieldByName(QStringLiteral("ExistePessoaCredito")).IsNull();
    navLinhaNovo->setEnabled(AlpAtual() > 0 && DM->ActionList.Permitido("actIncluirItinerarioALP"));
    navLinhaExcluir->setEnabled(linha && DM->ActionList.Permitido("actExcluirItinerarioALP"));
    navLinhaDescontos->setEnabled(linha);
    navLinhaAdicional->setEnabled(linha);
    navLinhaDetalhes->setEnabled(credito);
    paginaLinhasAlp::AtualizarBotoesReserva(*this, linha, ComLinha(*dsAlpPassagemReserva));
    // Without the right the fare command is hidden, not just greyed; with it, the command is
    // greyed while there is no line.
    const bool tarifa = DM->ActionList.Permitido("actPermirirAlterarTarifaItinerario");
    mniAlterarTarifa->setVisible(tarifa);
    mniAlterarTarifa->setEnabled(tarifa && linha);
}

void TFAlpAgencia::AssistenteActivePageChanged()
{
    // The base class handles the page change first. The total is then read again each time the
    // lines page opens, since other pages may have changed the voucher meanwhile.
    TFBaseAssDB::AssistenteActivePageChanged();
    if (Assistente->activePage() == pagItinerarios)
        AtualizarTotalLinhas();
}

void TFAlpAgencia::AtualizarTotalLinhas()
{
    // The sum comes from the database, so an edit not yet posted does not count in it. SUM over no
    // rows gives NULL, which IFNULL turns into 0; with no current voucher the query is skipped and
    // the default Currency is shown.
    const int alp = AlpAtual();
    const Currency total =
        alp > 0 ? KyScalar(*dsMestre->Connection(),
                           QStringLiteral("SELECT IFNULL(SUM(") + alpModelo::SqlTotalLinha()
                               + QStringLiteral("), 0) FROM AlpPassagem WHERE AlpPassagem.ALP_Id = :Alp_Id"),
                           {{"Alp_Id", alp}})
                      .toCurrency()
                : Currency();
    lblTotalLinhas->setText(QStringLiteral("Total: ") + FormatCurr(QStringLiteral("#,##0.00"), total));
}

void TFAlpAgencia::RecarregarLinhas(int Linha_Id)
{
    // The lines are read first because the total, the page states and the labels that follow are
    // worked out from the voucher as it now stands.
    paginaLinhasAlp::LerLinhas(*dsMestre, AlpAtual(), *dsAlpPassagem, *dsAlpPassagemReserva, Linha_Id);
    AtualizarTotalLinhas();
    HabilitarPaginas();
    AtualizarRotulos();
}

TFConsHorarioDlg* TFAlpAgencia::ConsHorario()
{
    return paginaLinhasAlp::ConsHorario(FConsHorario, this, linhasAlp::STituloConsHorario);
}

// ---- A new line

void TFAlpAgencia::navLinhaNovoClick()
{
    // Pending edits are settled before the voucher is checked, and VerificarAlteracao runs before
    // the question, so that the user does not choose seats for a voucher that cannot be changed.
    VerificarSalvar();
    const int alp = AlpAtual();
    if (alp == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    SqlConnection& conexao = *dsMestre->Connection();
    alpModelo::VerificarAlteracao(conexao, alp);
    // Anything but a clear yes, the default No included, takes the open line path, which reserves
    // no seat.
    if (MessageDlgDef(linhasAlp::SReservarPoltrona, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes) {
        novaLinhaAberta(alp);
        return;
    }
    const linhasAlp::TLinhaAlp atual = linhasAlp::LerLinha(conexao, linhaAtual());
    auto janela = paginaLinhasAlp::JanelaNovasReservas(this, alpModelo::LerAlp(conexao, alp), atual);
    // One company per voucher: the window offers the current line's.
    janela->Empresa_Nome = atual.Empresa;
    // Zero as the replaced line marks these reservations as new lines; navReservaFazerClick passes
    // the current line's id instead.
    reservar(*janela, alp, 0);
}

void TFAlpAgencia::novaLinhaAberta(int Alp_Id)
{
    SqlConnection& conexao = *dsMestre->Connection();
    // The current line is noted before the schedule dialog opens, and the chosen departure is
    // checked against that one, whatever happens to the grid meanwhile.
    const int atual = linhaAtual();
    const int id = paginaLinhasAlp::NovaLinhaAberta(conexao, *ConsHorario(), Alp_Id,
                                                    [Alp_Id, atual, &conexao](const linhasAlp::TPartidaLinha& p) {
                                                        linhasAlp::VerificarPartidaLinha(conexao, Alp_Id, atual, p);
                                                    })
                       .Id;
    // An id of zero means that no line came out of the dialog, so there is nothing to read again
    // and the current line stays.
    if (id > 0)
        RecarregarLinhas(id);
}

void TFAlpAgencia::reservar(TFReservarPoltrona& Janela, int Alp_Id, int LinhaSubstituida_Id)
{
    // Shared ownership lets the window's handler hold the same object that ExecutarReservas works
    // on below. A copy in the handler would collect the reservations out of that call's sight, and
    // a plain reference would dangle if the window outlived this method.
    auto linhas = std::make_shared<linhasAlp::TReservaLinhasAlp>(Alp_Id, LinhaSubstituida_Id);
    Janela.OnGravar = [linhas](QObject*, int Reserva_Id, int ConexaoViagem_Id, const QString& Embarque,
                               const QString& Desembarque) {
        linhas->Gravar(Reserva_Id, ConexaoViagem_Id, Embarque, Desembarque);
    };
    paginaLinhasAlp::ExecutarReservas(Janela, *linhas, linhaAtual(), [this](int l) { RecarregarLinhas(l); });
}

// ---- Deleting a line

void TFAlpAgencia::navLinhaExcluirClick()
{
    // The id is taken before the cancel, because cancelling can change the current record.
    const int id = linhaAtual();
    if (id == 0)
        return;
    if (dsAlpPassagem->IsEditing())
        dsAlpPassagem->Cancel();
    SqlConnection& conexao = *dsMestre->Connection();
    // VerificarExclusaoLinha returns true when a linked reservation calls for a confirmation. When
    // it returns false the line is deleted with no question here.
    if (linhasAlp::VerificarExclusaoLinha(conexao, id) && !ConfirmMsg(linhasAlp::SReservaVinculada))
        return;
    linhasAlp::ExcluirLinhaAlp(conexao, id);
    // No line id is passed, as the one that was current no longer exists.
    RecarregarLinhas();
}

// ---- The line's details

void TFAlpAgencia::navLinhaDescontosClick()
{
    if (const int id = linhaAtual())
        ExibirAlpAgenciaDesconto(id);
}

void TFAlpAgencia::navLinhaAdicionalClick()
{
    if (const int id = linhaAtual())
        ExibirAlpAgenciaAdicionalTarifa(id);
}

void TFAlpAgencia::navLinhaDetalhesClick()
{
    // The credit is tested again although the button is greyed without it, so the method holds by
    // itself when called from elsewhere.
    const int id = linhaAtual();
    if (id == 0 || dsAlpPassagem->FieldByName(QStringLiteral("ExistePessoaCredito")).IsNull())
        return;
    SqlConnection& conexao = *dsMestre->Connection();
    // This dataset ends with the method, so MsgDadosSelecionar must be done with its address by
    // the time it returns.
    TKyClientDataSet creditos;
    linhasAlp::PreencherCreditos(conexao, id, creditos);
    MsgDadosSelecionar(&creditos, 700, 270, linhasAlp::SCreditoTitulo,
                       linhasAlp::SCreditoSite + EnderecoSiteOperador(conexao));
}

void TFAlpAgencia::mniAlterarTarifaClick()
{
    if (linhaAtual() == 0 || !ConfirmMsg(linhasAlp::SAlterarTarifa))
        return;
    // The variable carries the present fare into the dialog and the typed one out; a cancelled
    // dialog leaves the record untouched. The new value is written through the lines' dataset, not
    // by a statement of its own.
    Currency tarifa = dsAlpPassagem->FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    if (!TKyFloatDlg::ClassExecute(linhasAlp::SInformeTarifa, QStringLiteral("Tarifa"), tarifa))
        return;
    dsAlpPassagem->PostValue(QStringLiteral("Tarifa"), tarifa);
}

// ---- The limit discount

void TFAlpAgencia::grdPassagemEditButtonClick()
{
    // An empty optional means that no discount was settled and nothing is written. A discount of
    // zero is still a value and is applied.
    if (const std::optional<Currency> valor = paginaLinhasAlp::DescontoLimitePercentual(*grdPassagem, *dsAlpPassagem))
        aplicarDescontoLimite(*valor);
}

void TFAlpAgencia::DescontoLimiteSetText(Field&, const QString& Texto)
{
    const QString t = Texto.trimmed();
    // Blank text is applied as a default Currency and is not sent to StrToCurr, which needs a
    // number.
    aplicarDescontoLimite(t.isEmpty() ? Currency() : StrToCurr(t));
}

void TFAlpAgencia::aplicarDescontoLimite(Currency Valor)
{
    // The typed discount and the percentage one both end here, so they are applied by the same
    // rules. FConsHorario is passed as it stands, without going through ConsHorario().
    paginaLinhasAlp::AplicarDescontoLimite(*dsMestre->Connection(), *dsAlpPassagem, AlpAtual(), Valor, FConsHorario);
}

// ---- Reservations

void TFAlpAgencia::navReservaFazerClick()
{
    VerificarSalvar();
    const int alp = AlpAtual();
    if (alp == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    SqlConnection& conexao = *dsMestre->Connection();
    const int id = linhaAtual();
    const linhasAlp::TLinhaAlp l = linhasAlp::LerLinha(conexao, id);
    // Existe is tested before Credito, so with no current line the credit refusal is skipped and
    // VerificarMaisReservas decides.
    if (l.Existe && l.Credito)
        RaiseError(linhasAlp::SCreditoReservas);
    linhasAlp::VerificarMaisReservas(l);
    // The window is used inside the statement that obtains it, so a temporary owner would keep it
    // alive until reservar returns. The id passed last ties the reservations to the current line,
    // the one they may replace.
    reservar(*paginaLinhasAlp::JanelaReservasLinha(this, alpModelo::LerAlp(conexao, alp), l), alp, id);
}

void TFAlpAgencia::navReservaDetalhesClick()
{
    paginaLinhasAlp::AbrirDetalhe(*dsAlpPassagemReserva, "Codigo", "Numero");
}

void TFAlpAgencia::navReservaCancelarClick()
{
    if (!ComLinha(*dsAlpPassagemReserva))
        return;
    SqlConnection& conexao = *dsMestre->Connection();
    // The line is noted before any dialog, so that the checks, the clean-up and the final reading
    // all concern the same one.
    const int linha = linhaAtual();
    if (!paginaLinhasAlp::ConfirmarCancelamento(
            conexao, dsAlpPassagemReserva->FieldByName(QStringLiteral("MVDQA50_Id")).AsInteger()))
        return;
    // The line's own check runs after the user's confirmation but before the service is called,
    // because a refusal after the cancellation would come too late to stop it.
    linhasAlp::VerificarCancelamentoReserva(conexao, linha);
    // The line's BP-e and check-in rows go only once the reservation is cancelled.
    if (!TServico<ICancelarReserva>::Obter().CancelarReserva(
            paginaLinhasAlp::Chave(*dsAlpPassagemReserva, "Codigo", "Numero")))
        return;
    linhasAlp::ConcluirCancelamentoReserva(conexao, linha);
    RecarregarLinhas(linha);
}

void TFAlpAgencia::navReservaTransferirClick()
{
    if (!ComLinha(*dsAlpPassagemReserva))
        return;
    const int linha = linhaAtual();
    // The line id is captured by value, since the callback may run when the current record is no
    // longer this one.
    paginaLinhasAlp::TransferirReserva(paginaLinhasAlp::Chave(*dsAlpPassagemReserva, "Codigo", "Numero"),
                                       [this, linha] { RecarregarLinhas(linha); });
}
