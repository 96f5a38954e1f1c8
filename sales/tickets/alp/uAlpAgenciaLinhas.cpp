// The agency voucher screen's lines page: its navigators, grid, legend and total, the new line
// (reserved seats or an open line), the delete, the limit discount, the fare change, the web
// credit and the reservations' commands. The rules are LinhasAlp's.

#include "uAlpAgencia.h"

#include "AgenciaAlp.h"
#include "AlpModelo.h"
#include "ConsultaAlp.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyControlKeys.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "LinhasAlp.h"
#include "PartidaConsHorario.h"
#include "uAlpAgenciaAdicionalTarifa.h"
#include "uAlpAgenciaDesconto.h"
#include "uConsHorarioDlg.h"
#include "uDetalhePassagem.h"
#include "uFrameVizoPoltrona.h"
#include "uMsgDadosDlg.h"
#include "uReservarPoltrona.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>

#include <memory>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaAlpLinhas {

bool temDireito(const char* acao)
{
    return DM->ActionList.Permitido(QString::fromLatin1(acao));
}

// The right of an action that must be both visible and enabled.
bool liberada(const char* acao)
{
    const QAction* a = DM->ActionList.Action(QString::fromLatin1(acao));
    return a && a->isVisible() && a->isEnabled();
}

bool comLinha(const DataSet& ds)
{
    return ds.Active() && !ds.IsEmpty() && ds.State() != TDataSetState::dsInsert;
}

QString texto(const DataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

} // namespace telaAlpLinhas

using namespace telaAlpLinhas;

// ---- The schedule dialog's departure

linhasAlp::TPartidaLinha PartidaConsHorario(const TFConsHorarioDlg& d)
{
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
    return d.cdsHorario->Active() && !d.cdsHorario->IsEmpty();
}

// ---- The page

void TFAlpAgencia::criarLinhas()
{
    QStyle* estilo = style();
    auto* nav = findChild<TKywwDBNavigator*>(QStringLiteral("navAlpPassagem"));
    navLinhaNovo = nav->InsertButton(QStringLiteral("navLinhaNovo"), QStringLiteral("Novo"),
                                     estilo->standardIcon(QStyle::SP_FileIcon), nbsCancel);
    navLinhaNovo->OnClick = [this](QObject*) { navLinhaNovoClick(); };
    navLinhaExcluir = nav->InsertButton(QStringLiteral("navLinhaExcluir"), QStringLiteral("Excluir"),
                                        estilo->standardIcon(QStyle::SP_TrashIcon), nbsCancel);
    navLinhaExcluir->OnClick = [this](QObject*) { navLinhaExcluirClick(); };
    navLinhaSalvar = nav->Button(nbsPost);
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

    auto* navReserva = findChild<TKywwDBNavigator*>(QStringLiteral("navAlpPassagemReserva"));
    navReservaFazer = navReserva->AddButton(QStringLiteral("navReservaFazer"), QStringLiteral("Fazer reservas"),
                                            estilo->standardIcon(QStyle::SP_FileDialogNewFolder));
    navReservaFazer->OnClick = [this](QObject*) { navReservaFazerClick(); };
    navReservaDetalhes = navReserva->AddButton(QStringLiteral("navReservaDetalhes"), QStringLiteral("Detalhes"),
                                               estilo->standardIcon(QStyle::SP_FileDialogInfoView));
    navReservaDetalhes->OnClick = [this](QObject*) { navReservaDetalhesClick(); };
    navReservaCancelar = navReserva->AddButton(QStringLiteral("navReservaCancelar"), QStringLiteral("Cancelar"),
                                               estilo->standardIcon(QStyle::SP_DialogCancelButton));
    navReservaCancelar->OnClick = [this](QObject*) { navReservaCancelarClick(); };
    navReservaTransferir = navReserva->AddButton(QStringLiteral("navReservaTransferir"), QStringLiteral("Transferir"),
                                                 estilo->standardIcon(QStyle::SP_ArrowRight));
    navReservaTransferir->OnClick = [this](QObject*) { navReservaTransferirClick(); };
    // Ticket management's dialogs: offered while it is in the program.
    VincularServico<IDetalhePassagem>(static_cast<QAbstractButton*>(navReservaDetalhes));
    VincularServico<ICancelarReserva>(static_cast<QAbstractButton*>(navReservaCancelar));
    VincularServico<ITransferenciaPassagem>(static_cast<QAbstractButton*>(navReservaTransferir));

    // Only the limit discount is typed in the grid; its button computes it from a percentage.
    grdPassagemReserva = findChild<TKyDBGrid*>(QStringLiteral("grdPassagemReserva"));
    grdPassagem->setReadOnly(false);
    grdPassagem->SetButtonStyle(QStringLiteral("DescontoLimite"), cbsEllipsis);
    grdPassagem->OnEditButtonClick = [this](TDBGrid&) {
        KyControlKeys::guarded([this] { grdPassagemEditButtonClick(); });
    };
    grdPassagem->OnDblClick = [this](TDBGrid&) {
        KyControlKeys::guarded([this] {
            if (navLinhaDetalhes->isEnabled())
                navLinhaDetalhesClick();
        });
    };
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
    connect(mniAlterarTarifa, &QAction::triggered, this,
            [this] { KyControlKeys::guarded([this] { mniAlterarTarifaClick(); }); });
    grdPassagem->setPopupMenu(popPassagem);

    // The legend of the web credit's colour and the lines' total, under the grid.
    lblCreditoSite = new QLabel(linhasAlp::SCreditoLegenda, pagItinerarios);
    lblCreditoSite->setObjectName(QStringLiteral("lblCreditoSite"));
    lblCreditoSite->setStyleSheet(QStringLiteral("color: red;"));
    lblTotalLinhas = new QLabel(pagItinerarios);
    lblTotalLinhas->setObjectName(QStringLiteral("lblTotalLinhas"));
    lblTotalLinhas->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(lblCreditoSite);
    barra->addStretch(1);
    barra->addWidget(lblTotalLinhas);
    if (auto* pagina = qobject_cast<QBoxLayout*>(pagItinerarios->layout())) {
        const int grade = pagina->indexOf(grdPassagem);
        pagina->insertLayout(grade >= 0 ? grade + 1 : pagina->count(), barra);
    } else {
        delete barra;
    }
    AtualizarTotalLinhas();

    connect(dtsAlpPassagem, &DataSource::dataChange, this, [this] { atualizarLinhas(); });
    connect(dtsAlpPassagem, &DataSource::stateChange, this, [this] { atualizarLinhas(); });
    connect(dtsAlpPassagemReserva, &DataSource::dataChange, this, [this] { atualizarLinhas(); });
    connect(dtsAlpPassagemReserva, &DataSource::stateChange, this, [this] { atualizarLinhas(); });
}

void TFAlpAgencia::ligarLinhas()
{
    SqlConnection& conexao = *dsMestre->Connection();
    // Lines come through "Novo" and go through "Excluir" only.
    dsAlpPassagem->BeforeInsert = [](DataSet&) { throw EAbort(); };
    dsAlpPassagem->BeforeDelete = [](DataSet&) { throw EAbort(); };
    dsAlpPassagem->BeforeEdit = [this, &conexao](DataSet& ds) {
        if (!ds.FieldByName(QStringLiteral("ExistePessoaCredito")).IsNull())
            RaiseError(linhasAlp::SCreditoAlterar);
        alpModelo::VerificarAlteracao(conexao, AlpAtual());
    };
    dsAlpPassagem->BeforePost = [this, &conexao](DataSet&) {
        if (!temDireito("actIncluirItinerarioALP"))
            throw EAbort();
        alpModelo::VerificarAlteracao(conexao, AlpAtual());
    };
    // The limit discount's row and the boarding stops, in the post's own transaction.
    dsAlpPassagem->AfterUpdate = [&conexao](DataSet& ds, TUpdateKind kind) {
        if (kind == ukDelete)
            return;
        const int id = ds.FieldByName(QStringLiteral("Id")).AsInteger();
        linhasAlp::GravarDescontoLimite(conexao, id, ds.FieldByName(QStringLiteral("DescontoLimite")).AsCurrency(),
                                        ds.FieldByName(QStringLiteral("DescontoLimite_Tipo")).AsString());
        linhasAlp::GravarRecursoLinha(conexao, id, ds.FieldByName(QStringLiteral("Embarque_Id")).AsInteger(),
                                      ds.FieldByName(QStringLiteral("Desembarque_Id")).AsInteger());
    };
    dsAlpPassagem->AfterPost = [this](DataSet&) {
        // The line's derived parts and the voucher's totals follow what was written.
        QMetaObject::invokeMethod(this, [this] { RecarregarLinhas(linhaAtual()); }, Qt::QueuedConnection);
    };
    dsAlpPassagemReserva->BeforeInsert = [](DataSet&) { throw EAbort(); };
    dsAlpPassagemReserva->BeforeEdit = [](DataSet&) { throw EAbort(); };
    dsAlpPassagemReserva->BeforeDelete = [](DataSet&) { throw EAbort(); };
}

int TFAlpAgencia::linhaAtual() const
{
    return comLinha(*dsAlpPassagem) ? dsAlpPassagem->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}

void TFAlpAgencia::atualizarLinhas()
{
    if (!navLinhaNovo)
        return;
    const bool linha = comLinha(*dsAlpPassagem);
    const bool credito = linha && !dsAlpPassagem->FieldByName(QStringLiteral("ExistePessoaCredito")).IsNull();
    const bool reserva = comLinha(*dsAlpPassagemReserva);
    navLinhaNovo->setEnabled(AlpAtual() > 0 && temDireito("actIncluirItinerarioALP"));
    navLinhaExcluir->setEnabled(linha && temDireito("actExcluirItinerarioALP"));
    navLinhaDescontos->setEnabled(linha);
    navLinhaAdicional->setEnabled(linha);
    navLinhaDetalhes->setEnabled(credito);
    const bool fazer = temDireito("actTelevendaFazerReserva");
    navReservaFazer->setVisible(fazer);
    navReservaFazer->setEnabled(fazer && linha);
    navReservaDetalhes->setEnabled(reserva && TServico<IDetalhePassagem>::Registrado());
    navReservaCancelar->setEnabled(reserva && TServico<ICancelarReserva>::Registrado());
    navReservaTransferir->setEnabled(reserva && temDireito("actTransferirReservaTelevenda")
                                     && TServico<ITransferenciaPassagem>::Registrado());
    const bool tarifa = liberada("actPermirirAlterarTarifaItinerario");
    mniAlterarTarifa->setVisible(tarifa);
    mniAlterarTarifa->setEnabled(tarifa && linha);
}

void TFAlpAgencia::AssistenteActivePageChanged()
{
    TFBaseAssDB::AssistenteActivePageChanged();
    if (Assistente->activePage() == pagItinerarios)
        AtualizarTotalLinhas();
}

void TFAlpAgencia::AtualizarTotalLinhas()
{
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
    if (AlpAtual() > 0)
        dsMestre->RefreshRecord();
    if (dsAlpPassagem->Active()) {
        if (dsAlpPassagem->IsEditing())
            dsAlpPassagem->Cancel();
        dsAlpPassagem->RefreshAll();
        if (Linha_Id > 0)
            dsAlpPassagem->Locate(QStringLiteral("Id"), Linha_Id);
    }
    if (dsAlpPassagemReserva->Active())
        dsAlpPassagemReserva->RefreshAll();
    AtualizarTotalLinhas();
    HabilitarPaginas();
    AtualizarRotulos();
}

TFConsHorarioDlg* TFAlpAgencia::ConsHorario()
{
    if (!FConsHorario) {
        FConsHorario = CreateForm<TFConsHorarioDlg>(this);
        FConsHorario->setWindowTitle(linhasAlp::STituloConsHorario + FConsHorario->windowTitle());
    }
    return FConsHorario;
}

// ---- A new line

void TFAlpAgencia::navLinhaNovoClick()
{
    VerificarSalvar();
    const int alp = AlpAtual();
    if (alp == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    SqlConnection& conexao = *dsMestre->Connection();
    alpModelo::VerificarAlteracao(conexao, alp);
    if (MessageDlgDef(linhasAlp::SReservarPoltrona, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes) {
        novaLinhaAberta(alp);
        return;
    }
    const alpModelo::TAlp a = alpModelo::LerAlp(conexao, alp);
    const linhasAlp::TLinhaAlp atual = linhasAlp::LerLinha(conexao, linhaAtual());
    std::unique_ptr<TFReservarPoltrona> janela(CreateForm<TFReservarPoltrona>(this));
    janela->PodeSobreporReserva = false;
    janela->AlpTelevenda = true;
    janela->NumAlpTelevenda = alp;
    janela->MarcacaoIdosoParcial = a.Idoso;
    janela->MinReserva = 1;
    janela->MaxReserva = atual.Existe ? atual.Quantidade - atual.ReservasVivas : 0;
    janela->Agencia = a.AgenciaEmitente_Codigo;
    janela->Empresa_Nome = atual.Empresa;
    // Seats added to a line with reservations keep the category of its newest one.
    if (atual.ReservasVivas > 0) {
        janela->CategoriaZVD = atual.CategoriaReserva;
        janela->CategoriaZVD_ValidarPelaReservaAnterior = 1;
    } else {
        janela->CategoriaZVD_ValidarPelaReservaAnterior = 0;
    }
    reservar(*janela, alp, 0);
}

void TFAlpAgencia::novaLinhaAberta(int Alp_Id)
{
    SqlConnection& conexao = *dsMestre->Connection();
    const alpModelo::TAlp alp = linhasAlp::VerificarAlpAberta(conexao, Alp_Id);
    TFConsHorarioDlg* d = ConsHorario();
    d->Assistente->setActivePage(d->pagMestre);
    d->HabilitarAgencia(false);
    d->MinMarcacaoPoltrona = 0;
    d->MaxMarcacaoPoltrona = 0;
    d->IncluirCarroDigitado = true;
    QWidget* ocultos[] = {d->pnlVizo, d->pnlPoltronasEspeciais, d->grdMarcacao, d->splPassagens};
    for (QWidget* w : ocultos)
        if (w)
            w->setVisible(false);
    d->MarcacaoIdosoParcial = alp.Idoso;
    const int atual = linhaAtual();
    d->OnConfirmar = [d, Alp_Id, atual, &conexao](QObject*) {
        if (!TemPartidaConsHorario(*d))
            throw EAbort();
        linhasAlp::VerificarPartidaLinha(conexao, Alp_Id, atual, PartidaConsHorario(*d));
    };
    if (d->ShowModal() != mrOk || !TemPartidaConsHorario(*d))
        return;

    int quantidade = 1;
    if (!TKyIntDlg::ClassExecute(linhasAlp::SNovoItinerario, linhasAlp::SQuantidade, 1, 50, quantidade))
        return;
    const linhasAlp::TPartidaLinha p = PartidaConsHorario(*d);
    if (p.Conexao_Id != 0)
        RaiseError(linhasAlp::SConexaoAberta);
    const QStringList categorias = linhasAlp::CategoriasPartida(p, d->FrameVizoPoltrona->Categoria_Codigo);
    QString categoria = categorias.value(0);
    if (categorias.size() >= 2) {
        TKyClientDataSet tabela;
        linhasAlp::PreencherCategorias(tabela, alp, p, categorias);
        if (!MsgDadosSelecionar(&tabela, 680, 300, linhasAlp::SSelecioneCategoria, QString()))
            RaiseError(linhasAlp::SCategoriaInvalida);
        categoria = tabela.FieldByName(QStringLiteral("Categoria_Codigo")).AsString();
    }
    const int id = linhasAlp::CriarLinhaAberta(conexao, Alp_Id, quantidade, p, categoria);
    RecarregarLinhas(id);
}

void TFAlpAgencia::reservar(TFReservarPoltrona& Janela, int Alp_Id, int LinhaSubstituida_Id)
{
    auto linhas = std::make_shared<linhasAlp::TReservaLinhasAlp>(Alp_Id, LinhaSubstituida_Id);
    Janela.OnGravar = [linhas](QObject*, int Reserva_Id, int ConexaoViagem_Id, const QString& Embarque,
                               const QString& Desembarque) {
        linhas->Gravar(Reserva_Id, ConexaoViagem_Id, Embarque, Desembarque);
    };
    try {
        Janela.Executar();
    } catch (...) {
        try {
            RecarregarLinhas(linhaAtual());
        } catch (...) {
        }
        throw;
    }
    RecarregarLinhas(linhas->Linhas().isEmpty() ? linhaAtual() : linhas->Linhas().last());
}

// ---- Deleting a line

void TFAlpAgencia::navLinhaExcluirClick()
{
    const int id = linhaAtual();
    if (id == 0)
        return;
    if (dsAlpPassagem->IsEditing())
        dsAlpPassagem->Cancel();
    SqlConnection& conexao = *dsMestre->Connection();
    if (linhasAlp::VerificarExclusaoLinha(conexao, id) && !ConfirmMsg(linhasAlp::SReservaVinculada))
        return;
    linhasAlp::ExcluirLinhaAlp(conexao, id);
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
    const int id = linhaAtual();
    if (id == 0 || dsAlpPassagem->FieldByName(QStringLiteral("ExistePessoaCredito")).IsNull())
        return;
    SqlConnection& conexao = *dsMestre->Connection();
    TKyClientDataSet creditos;
    linhasAlp::PreencherCreditos(conexao, id, creditos);
    MsgDadosSelecionar(&creditos, 700, 270, linhasAlp::SCreditoTitulo,
                       linhasAlp::SCreditoSite + EnderecoSiteOperador(conexao));
}

void TFAlpAgencia::mniAlterarTarifaClick()
{
    if (linhaAtual() == 0 || !ConfirmMsg(linhasAlp::SAlterarTarifa))
        return;
    Currency tarifa = dsAlpPassagem->FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    if (!TKyFloatDlg::ClassExecute(linhasAlp::SInformeTarifa, QStringLiteral("Tarifa"), tarifa))
        return;
    dsAlpPassagem->PostValue(QStringLiteral("Tarifa"), tarifa);
}

// ---- The limit discount

void TFAlpAgencia::grdPassagemEditButtonClick()
{
    const Field* campo = grdPassagem->SelectedField();
    if (!campo || campo->FieldName() != QLatin1String("DescontoLimite") || linhaAtual() == 0)
        return;
    Currency percentual;
    if (!TKyFloatDlg::ClassExecute(agenciaAlp::SDesconto, agenciaAlp::SPercentual, percentual))
        return;
    dsAlpPassagem->EnsureEditing();
    aplicarDescontoLimite(
        agenciaAlp::PercentualEmCentavos(dsAlpPassagem->FieldByName(QStringLiteral("Tarifa")).AsCurrency(), percentual));
}

void TFAlpAgencia::DescontoLimiteSetText(Field&, const QString& Texto)
{
    const QString t = Texto.trimmed();
    aplicarDescontoLimite(t.isEmpty() ? Currency() : StrToCurr(t));
}

void TFAlpAgencia::aplicarDescontoLimite(Currency Valor)
{
    DataSet& ds = *dsAlpPassagem;
    linhasAlp::TConsultaLimite c;
    c.Alp_Id = AlpAtual();
    c.Viagem_Id = ds.FieldByName(QStringLiteral("Viagem_Id")).AsInteger();
    c.Tarifa = ds.FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    c.Valor = Valor;
    c.Origem_Codigo = texto(ds, "Origem_Codigo");
    c.Destino_Codigo = texto(ds, "Destino_Codigo");
    c.Embarque_Codigo = texto(ds, "Embarque_Codigo");
    c.Desembarque_Codigo = texto(ds, "Desembarque_Codigo");
    // The lookup's current departure, when it has one, gives the sale date and the vehicle type.
    if (FConsHorario && TemPartidaConsHorario(*FConsHorario)) {
        const linhasAlp::TPartidaLinha p = PartidaConsHorario(*FConsHorario);
        c.Linha_Codigo = p.Linha_Codigo;
        c.Sentido = p.Sentido;
        c.DataHoraSaida = p.DataHoraSaida;
        c.DataHoraViagem = FConsHorario->PegaDado(QStringLiteral("DataHoraViagem")).toDateTime();
        c.Categoria_Codigo = p.Categoria_Codigo;
    }
    const linhasAlp::TLimiteLinha r = linhasAlp::VerificarDescontoLimite(*dsMestre->Connection(), c);
    ds.FieldByName(QStringLiteral("DescontoLimite")).setAsCurrency(r.Valor);
    if (!r.TipoTarifa.isEmpty())
        dsAlpPassagem->ForceValue(QStringLiteral("DescontoLimite_Tipo"), r.TipoTarifa);
    if (!r.Recusa.isEmpty())
        RaiseError(r.Recusa);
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
    if (l.Existe && l.Credito)
        RaiseError(linhasAlp::SCreditoReservas);
    if (!l.Existe)
        RaiseError(linhasAlp::SDefinirItinerario);
    if (l.ReservasVivas >= l.Quantidade)
        RaiseError(linhasAlp::STodasReservas);
    const alpModelo::TAlp a = alpModelo::LerAlp(conexao, alp);
    std::unique_ptr<TFReservarPoltrona> janela(CreateForm<TFReservarPoltrona>(this));
    janela->PodeSobreporReserva = false;
    janela->AlpTelevenda = true;
    janela->NumAlpTelevenda = alp;
    janela->MinReserva = 1;
    janela->MaxReserva = l.Quantidade - l.ReservasVivas;
    janela->Origem = l.Origem_Codigo;
    janela->Destino = l.Destino_Codigo;
    janela->Embarque = l.Embarque_Codigo;
    janela->Desembarque = l.Desembarque_Codigo;
    janela->Agencia = a.AgenciaEmitente_Codigo;
    reservar(*janela, alp, id);
}

namespace telaAlpLinhas {

TChavePassagem chaveReserva(const DataSet& ds)
{
    return TChavePassagem::De(texto(ds, "Codigo"), texto(ds, "Modelo"), texto(ds, "Serie"), texto(ds, "Numero"));
}

} // namespace telaAlpLinhas

void TFAlpAgencia::navReservaDetalhesClick()
{
    if (!comLinha(*dsAlpPassagemReserva))
        return;
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(chaveReserva(*dsAlpPassagemReserva));
}

void TFAlpAgencia::navReservaCancelarClick()
{
    if (!comLinha(*dsAlpPassagemReserva))
        return;
    SqlConnection& conexao = *dsMestre->Connection();
    const int linha = linhaAtual();
    const int reserva = dsAlpPassagemReserva->FieldByName(QStringLiteral("MVDQA50_Id")).AsInteger();
    if (linhasAlp::ReservaComDesconto(conexao, reserva)
        && MessageDlgDef(linhasAlp::SDescontoReserva, mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
        return;
    linhasAlp::VerificarCancelamentoReserva(conexao, linha);
    // The line's BP-e and check-in rows go only once the reservation is cancelled.
    if (!TServico<ICancelarReserva>::Obter().CancelarReserva(chaveReserva(*dsAlpPassagemReserva)))
        return;
    linhasAlp::ConcluirCancelamentoReserva(conexao, linha);
    RecarregarLinhas(linha);
}

void TFAlpAgencia::navReservaTransferirClick()
{
    if (!comLinha(*dsAlpPassagemReserva))
        return;
    const int linha = linhaAtual();
    try {
        TServico<ITransferenciaPassagem>::Obter().AbrirTransferenciaPassagem(chaveReserva(*dsAlpPassagemReserva));
    } catch (...) {
        try {
            RecarregarLinhas(linha);
        } catch (...) {
        }
        throw;
    }
    RecarregarLinhas(linha);
}
