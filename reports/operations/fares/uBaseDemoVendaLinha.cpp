/*
 * Builds the parameters page shared by the sale statements and drives the way from it to the
 * result. Leaving pagMestre runs ValidarParametros; arriving at pagDemo runs the derived form's
 * ProcessarDemonstrativo, which reads the controls and the listed lines through LerParametros and
 * builds its lists inside EmEspera. The derived constructor must assign pagDemo, since page
 * changes are told apart by comparing with it. Going to a page other than pagDemo empties the
 * listed lines, so a selection serves one visit to the result.
 */
#include "uBaseDemoVendaLinha.h"

#include "KyDBClient.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uAreaTrabalho.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaGrupoLinha.h"

#include <list>

TFBaseDemoVendaLinha::TFBaseDemoVendaLinha(QWidget* AOwner, const char* GrupoVenda) : TFBaseAssMap(AOwner)
{
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros desejados e clique em Avançar."));
    // JuntarLinhas gets this group last, so the rows a derived form adds to pagMestre come after
    // the sale period.
    const std::vector<TKyLayoutRow> periodo{{.Kind = ckGroup,
                                             .Name = "grpDataVenda",
                                             .Caption = GrupoVenda,
                                             .Rows = {{.Kind = ckDatePicker,
                                                       .Name = "edtViagem_DataVendaInicial",
                                                       .Caption = "Data inicial",
                                                       .Width = 12,
                                                       .Into = &edtViagem_DataVendaInicial},
                                                      {.Kind = ckDatePicker,
                                                       .Name = "edtViagem_DataVendaFinal",
                                                       .Caption = "Data final",
                                                       .Width = 12,
                                                       .Beside = true,
                                                       .Into = &edtViagem_DataVendaFinal}}}};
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
        periodo,
    }));
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Consulta = "SELECT Func_LinhaDescricao(Codigo) FROM Linha WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Linha não cadastrada ou indisponível: %s"});
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Consulta = "SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id ="
                             " PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Codigo = :Codigo",
                 .Buscar = buscaCodigo::Empresa(),
                 .Mensagem = "Empresa não cadastrada ou indisponível: %s"});
    // This code is the integer key itself, hence the match on Id and the %d in the message, where
    // the line and company codes are text and use %s.
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao},
                {.Consulta = "SELECT Descricao FROM PoderConcedente WHERE Id = :Codigo",
                 .Buscar = buscaCodigo::PoderConcedente(),
                 .Mensagem = "Poder concedente não cadastrado ou indisponível: %d"});
    // Both dates start as today, so a page accepted unchanged covers a single day of sales.
    edtViagem_DataVendaInicial->setDate(TDateTime::today());
    edtViagem_DataVendaFinal->setDate(TDateTime::today());
    Linhas = new TPaginaGrupoLinha(this, {.Avulsa = true});
    // The work area, at most 1120 by 600, centred.
    CentrarNaAreaDeTrabalho(this);
}

TFBaseDemoVendaLinha::~TFBaseDemoVendaLinha() = default;

// The date comparisons come after the blank checks because they need two filled dates; equal dates
// pass and give a single day.
void TFBaseDemoVendaLinha::ValidarParametros()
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
    // The calendar year must match, whatever the length: 30 December to 2 January is refused, 1
    // January to 31 December of one year passes.
    if (de.toQDate().year() != ate.toQDate().year())
        RaiseControlError(edtViagem_DataVendaInicial,
                          QStringLiteral("As datas de vendas informadas devem estar dentro do mesmo ano."));
    edtViagem_HoraSaida->Validate();
    edtEmpresa_Codigo->Validate();
    edtPoderConcedente_Id->Validate();
}

void TFBaseDemoVendaLinha::LerParametros(TParametrosVendaLinha& p) const
{
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // The combo's texts are the very words FiltroVendaLinha compares: "Ida" becomes
    // Passagem.Sentido = '1', the blank entry no condition.
    p.Sentido = cbxHorario_Sentido->Text();
    p.ComHora = !edtViagem_HoraSaida->IsNull();
    if (p.ComHora)
        p.HoraSaida = edtViagem_HoraSaida->AsShortTime();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    // An empty field becomes 0, which FiltroVendaLinha takes as no authority filter.
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.DataVendaInicial = edtViagem_DataVendaInicial->Date();
    p.DataVendaFinal = edtViagem_DataVendaFinal->Date();
    p.Linhas = Linhas->Ids();
}

void TFBaseDemoVendaLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // ToPage is passed by reference, so the base goes first and the tests below see the page it
    // may have chosen instead.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    const WizardPage* de = Assistente->activePage();
    if (de == pagMestre && ToPage != pagMestre)
        ValidarParametros();
    // Coming from the lines page to pagDemo keeps the list, as LerParametros reads it during the
    // build. Going back from pagDemo, or on from pagMestre to the lines page, empties it. A change
    // from pagDemo to itself does neither.
    if (ToPage == pagDemo && de != pagDemo)
        ProcessarDemonstrativo();
    else if (ToPage != pagDemo)
        Linhas->Esvaziar();
}

void TFBaseDemoVendaLinha::EmEspera(std::initializer_list<TKyClientDataSet*> Listas,
                                    const std::function<void()>& Construir)
{
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // One guard per list, held until Construir has returned or thrown. std::list constructs
        // each in place and never relocates it, so the guard type need not be movable.
        std::list<DisabledControls> quietas;
        for (TKyClientDataSet* l : Listas)
            quietas.emplace_back(*l);
        Construir();
    });
}
