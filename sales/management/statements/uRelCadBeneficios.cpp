#include "uRelCadBeneficios.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "RelCadBeneficios.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

TFRelCadBeneficios::TFRelCadBeneficios(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCadBeneficios"));
    setWindowTitle(QStringLiteral("Relatório de cadastro de benefícios"));
    resize(820, 560);
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .OnButtonClick = evento([this] { edtAgenciaEmitente_CodigoButtonClick(); }),
                              .StrZero = 4, .OnValidate = evento([this] { edtAgenciaEmitente_CodigoValidate(); }),
                              .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Name = "edtCEEMEmitente_Codigo", .Caption = "CEEM",
                              .OnButtonClick = evento([this] { edtCEEMEmitente_CodigoButtonClick(); }),
                              .OnValidate = evento([this] { edtCEEMEmitente_CodigoValidate(); }),
                              .Into = &edtCEEMEmitente_Codigo},
                             "edtCEEMEmitente_Descricao", &edtCEEMEmitente_Descricao),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 5,
                              .OnButtonClick = evento([this] { edtUF_SiglaButtonClick(); }), .CharCase = ecUpperCase,
                              .OnValidate = evento([this] { edtUF_SiglaValidate(); }), .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            {{.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "  Data de venda  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
             }},
             {.Kind = ckComboBox, .Name = "cbxTipoBeneficio", .Caption = "Tipo de benefício", .Width = 15,
              .Items = {"Todos", "Idoso", "Deficiente", "Jovem"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxTipoBeneficio}},
        })});
    // clang-format on
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Cadastro de benefícios Idoso, Jovem e Deficiente.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsResultado,
                                       .Rows = {{.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    grdResultado->setReadOnly(true);
    grdResultado->PrepareContextMenu();
    KyCarregarTextosGrade(*grdResultado);
}

TFRelCadBeneficios::~TFRelCadBeneficios() = default;

TParametrosCadBeneficios TFRelCadBeneficios::Parametros() const
{
    return {.DataInicial = edtDataInicial->Date(),
            .DataFinal = edtDataFinal->Date(),
            .Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
            .UF_Sigla = edtUF_Sigla->Text().trimmed(),
            .CEEM_Codigo = edtCEEMEmitente_Codigo->Text().trimmed(),
            .Tipo = cbxTipoBeneficio->Text()};
}

void TFRelCadBeneficios::edtAgenciaEmitente_CodigoValidate()
{
    const QString c = edtAgenciaEmitente_Codigo->Text().trimmed();
    edtAgenciaEmitente_Nome->setText(QString());
    if (c.isEmpty())
        return;
    const Variant nome = KyScalar(
        DM->Connection, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo"), {{"Codigo", c}});
    if (nome.isNullOrUnassigned())
        RaiseControlErrorFmt(edtAgenciaEmitente_Codigo->Editor(),
                             QStringLiteral("Agência não cadastrada ou indisponível: %s"), {Variant(c)});
    edtAgenciaEmitente_Nome->setText(nome.toString());
}

void TFRelCadBeneficios::edtAgenciaEmitente_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    edtAgenciaEmitente_Codigo->setText(s.Codigo);
    edtAgenciaEmitente_Nome->setText(s.Nome);
    edtAgenciaEmitente_Codigo->setValidated(true);
}

void TFRelCadBeneficios::edtCEEMEmitente_CodigoValidate()
{
    const QString c = edtCEEMEmitente_Codigo->Text().trimmed();
    edtCEEMEmitente_Descricao->setText(QString());
    if (c.isEmpty())
        return;
    const Variant descricao =
        KyScalar(DM->Connection, QStringLiteral("SELECT Descricao FROM CEEM WHERE Codigo = :Codigo"), {{"Codigo", c}});
    if (descricao.isNullOrUnassigned())
        RaiseControlErrorFmt(edtCEEMEmitente_Codigo->Editor(),
                             QStringLiteral("CEEM não cadastrada ou indisponível: %s"), {Variant(c)});
    edtCEEMEmitente_Descricao->setText(descricao.toString());
}

void TFRelCadBeneficios::edtCEEMEmitente_CodigoButtonClick()
{
    TCEEM c;
    if (!GetBusca().CEEM(c))
        return;
    edtCEEMEmitente_Codigo->setText(QString::number(c.Codigo));
    edtCEEMEmitente_Descricao->setText(c.Descricao);
    edtCEEMEmitente_Codigo->setValidated(true);
}

void TFRelCadBeneficios::edtUF_SiglaValidate()
{
    const QString s = edtUF_Sigla->Text().trimmed();
    // An unknown state is accepted: it only leaves the name empty (and the result with it).
    edtUF_Nome->setText(
        s.isEmpty()
            ? QString()
            : KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM UF WHERE Sigla = :Sigla"), {{"Sigla", s}})
                  .toString());
}

void TFRelCadBeneficios::edtUF_SiglaButtonClick()
{
    TUF u;
    if (!GetBusca().UF(u))
        return;
    edtUF_Sigla->setText(u.Sigla);
    edtUF_Nome->setText(u.Nome);
    edtUF_Sigla->setValidated(true);
}

void TFRelCadBeneficios::CarregarDados()
{
    for (TKyComboEdit* e : {edtAgenciaEmitente_Codigo, edtCEEMEmitente_Codigo, edtUF_Sigla})
        e->Validate();
    const TParametrosCadBeneficios p = Parametros();
    VerificarParametrosCadBeneficios(p);
    grdResultado->setDataSource(nullptr);
    std::unique_ptr<TKyZReadOnlyQuery> resultado;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        resultado = AbrirCadBeneficios(DM->Connection, p);
    }
    if (resultado->IsEmpty()) {
        grdResultado->setDataSource(dtsResultado);
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    }
    dtsResultado->setDataSet(resultado.get());
    FResultado = std::move(resultado);
    grdResultado->setDataSource(dtsResultado);
    FResultado->First();
}

void TFRelCadBeneficios::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado)
        CarregarDados();
}

TFRelCadBeneficios* ExibirRelCadBeneficios()
{
    return ShowForm<TFRelCadBeneficios>(nullptr);
}
