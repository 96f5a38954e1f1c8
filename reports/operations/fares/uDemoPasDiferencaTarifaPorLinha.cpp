#include "uDemoPasDiferencaTarifaPorLinha.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uAbridores.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaGrupoLinha.h"
#include "uParametro.h"

#include <QGuiApplication>
#include <QScreen>

TFDemoPasDiferencaTarifaPorLinha::TFDemoPasDiferencaTarifaPorLinha(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoPasDiferencaTarifaPorLinha"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens com diferença entre tarifa prevista e realizada"));
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros desejados e clique em Avançar."));
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                          .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8,
          .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
         {.Kind = ckEdit, .Name = "edtViagem_HoraSaida", .Caption = "Hora de saída", .Width = 6, .Beside = true,
          .DataType = dtShortTime, .Into = &edtViagem_HoraSaida}},
        LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 7, .StrZero = 5,
                          .Into = &edtEmpresa_Codigo},
                         "edtEmpresa_Nome", &edtEmpresa_Nome),
        LinhasCodigoNome({.Name = "edtPoderConcedente_Id", .Caption = "Poder concedente", .Width = 6,
                          .DataType = dtInteger, .Into = &edtPoderConcedente_Id},
                         "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
        {{.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "  Data de venda  ", .Rows = {
             {.Kind = ckDatePicker, .Name = "edtViagem_DataVendaInicial", .Caption = "Data inicial", .Width = 12,
              .Into = &edtViagem_DataVendaInicial},
             {.Kind = ckDatePicker, .Name = "edtViagem_DataVendaFinal", .Caption = "Data final", .Width = 12,
              .Beside = true, .Into = &edtViagem_DataVendaFinal}}},
         {.Kind = ckCheckBox, .Name = "chkConsiderarApenasPassagemNacional",
          .Caption = "Considerar apenas passagens nacionais", .Default = true,
          .Into = &chkConsiderarApenasPassagemNacional}},
    }));
    // clang-format on
    // The national rule always applies.
    chkConsiderarApenasPassagemNacional->setEnabled(false);
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Consulta = "SELECT Func_LinhaDescricao(Codigo) FROM Linha WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Linha não cadastrada ou indisponível: %s"});
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Consulta = "SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id ="
                             " PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Empresa(),
                 .Mensagem = "Empresa não cadastrada ou indisponível: %s"});
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao},
                {.Consulta = "SELECT Descricao FROM PoderConcedente WHERE Id = :Codigo",
                 .Buscar = buscaCodigo::PoderConcedente(),
                 .Mensagem = "Poder concedente não cadastrado ou indisponível: %d"});
    edtViagem_DataVendaInicial->setDate(TDateTime::today());
    edtViagem_DataVendaFinal->setDate(TDateTime::today());

    Linhas = new TPaginaGrupoLinha(this, {.Avulsa = true});
    dtsHorario = FontePagina(this, "Horario", cdsHorario, false);
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    pagDemo = MontarPagina(
        this, {.Name = "pagDemo",
               .Title = "Demonstrativo",
               .Subtitle = "Dados estatísticos de passagens por linha com diferença entre tarifa prevista e realizada.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsHorario,
               .Rows = {{.Kind = ckGrid, .Name = "grdHorario", .Into = &grdHorario}}});
    grdHorario->setReadOnly(true);
    grdHorario->OnGetFont = [this](TKyDBGrid& g, const Field& campo, QFont& fonte) {
        const Variant quebra = cdsHorario->ViewValue(g.DrawnRow(), cdsHorario->FieldByName("Quebra"));
        if (!quebra.isNullOrUnassigned() && quebra.toInt() > 0
            && !cdsHorario->ViewValue(g.DrawnRow(), campo).isNullOrUnassigned())
            fonte.setBold(true);
    };
    PrepararDemoPasDiferencaTarifa(*cdsHorario, *cdsViagem);
    // The work area, at most 1120 by 600, centred.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        resize(qMin(area.width(), 1120), qMin(area.height(), 600));
        move(area.center() - rect().center());
    }
}

TFDemoPasDiferencaTarifaPorLinha::~TFDemoPasDiferencaTarifaPorLinha()
{
    dtsHorario->setDataSet(nullptr);
}

void TFDemoPasDiferencaTarifaPorLinha::ValidarParametros()
{
    edtLinha_Codigo->Validate();
    const TDateTime de = edtViagem_DataVendaInicial->Date(), ate = edtViagem_DataVendaFinal->Date();
    if (de.isZero())
        RaiseControlErrorFmt(edtViagem_DataVendaInicial, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Data inicial")});
    if (ate.isZero())
        RaiseControlErrorFmt(edtViagem_DataVendaFinal, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Data final")});
    if (ate < de)
        RaiseControlError(edtViagem_DataVendaInicial, QStringLiteral("Período inválido."));
    if (de.toQDate().year() != ate.toQDate().year())
        RaiseControlError(edtViagem_DataVendaInicial,
                          QStringLiteral("As datas de vendas informadas devem estar dentro do mesmo ano."));
    edtViagem_HoraSaida->Validate();
    edtEmpresa_Codigo->Validate();
    edtPoderConcedente_Id->Validate();
}

TParametrosDiferencaTarifa TFDemoPasDiferencaTarifaPorLinha::Parametros() const
{
    TParametrosDiferencaTarifa p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Sentido = cbxHorario_Sentido->Text();
    p.ComHora = !edtViagem_HoraSaida->IsNull();
    if (p.ComHora)
        p.HoraSaida = edtViagem_HoraSaida->AsShortTime();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.DataVendaInicial = edtViagem_DataVendaInicial->Date();
    p.DataVendaFinal = edtViagem_DataVendaFinal->Date();
    p.Linhas = Linhas->Ids();
    return p;
}

void TFDemoPasDiferencaTarifaPorLinha::ProcessarDemonstrativo()
{
    TParametrosDiferencaTarifa p = Parametros();
    p.CodigoPaisBrasil = GetParametro().AsString(QStringLiteral("CodigoPaisBrasil"));
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    cdsHorario->DisableControls();
    try {
        ProcessarDemoPasDiferencaTarifa(*cdsHorario, *cdsViagem, DM->Connection, p);
    } catch (...) {
        cdsHorario->EnableControls();
        throw;
    }
    cdsHorario->EnableControls();
}

void TFDemoPasDiferencaTarifaPorLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    const WizardPage* de = Assistente->activePage();
    if (de == pagMestre && ToPage != pagMestre)
        ValidarParametros();
    if (ToPage == pagDemo && de != pagDemo)
        ProcessarDemonstrativo();
    else if (ToPage != pagDemo)
        Linhas->Esvaziar();
}

TFDemoPasDiferencaTarifaPorLinha* ExibirDemoPasDiferencaTarifaPorLinha()
{
    return ShowForm<TFDemoPasDiferencaTarifaPorLinha>(nullptr);
}

void RegistrarDemoPasDiferencaTarifaPorLinha()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasDiferencaTarifaPorLinha"),
                     [] { ExibirDemoPasDiferencaTarifaPorLinha(); });
}
