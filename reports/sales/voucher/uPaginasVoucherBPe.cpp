/*
 * Holds what both versions of the voucher statement share: building a result page, opening an
 * agency voucher from a row, and linking and reading the parameter edits. A form first links its
 * edits, then has each result page built into a TResultadoVoucherBPe, whose pointers it uses later
 * to load and show rows. Reading the edits gives a plain parameter structure, from which the
 * statements are made.
 */
#include "uPaginasVoucherBPe.h"

#include "ConsultaAlp.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBaseAssMap.h"
#include "uDetalhePassagem.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"

#include <QHeaderView>
#include <QLayout>

void CriarResultadoVoucherBPe(TFBaseAssMap* Form, TResultadoVoucherBPe& R, const TPaginaVoucherBPe& P)
{
    // The names below are handed on as raw pointers, so these byte arrays must live until the
    // page, the grid and the menu have been built. With the suffix BPe they are pagBPe, navBPe,
    // cxGridBPe and popBPe.
    const QByteArray sufixo = P.Sufixo.toLatin1();
    R.Fonte = FontePagina(Form, sufixo.constData(), R.Dados, false);
    const QByteArray pagina = "pag" + sufixo, navegador = "nav" + sufixo, grade = "cxGrid" + sufixo,
                     menu = "pop" + sufixo;
    // The navigator row goes in before the grid row so that it sits above it; a page without a
    // details button gets the grid alone.
    std::vector<TKyLayoutRow> linhas;
    if (P.Detalhes)
        linhas.push_back(
            {.Kind = ckNavigator, .Name = navegador.constData(), .Buttons = {nbsCustom}, .Into = &R.Navegador});
    linhas.push_back({.Kind = ckGrid, .Name = grade.constData(), .Into = &R.Grade});
    R.Pagina = MontarPagina(
        Form,
        {.Name = pagina.constData(), .Title = P.Titulo, .Subtitle = P.Subtitulo, .Source = R.Fonte, .Rows = linhas});
    // Needs the navigator that MontarPagina has just stored through Into, so the button cannot be
    // made earlier.
    if (P.Detalhes) {
        R.Detalhes = BotaoNavegador(R.Navegador, {.Name = P.Detalhes,
                                                  .Caption = "Detalhes",
                                                  .Icon = QStyle::SP_FileDialogContentsView,
                                                  .Hint = P.Dica,
                                                  .OnClick = P.AoDetalhes});
        if (P.Alp) {
            // Either voucher screen may open the row.
            VincularDisponibilidade(R.Detalhes, [] {
                return TServico<IAbrirAlp>::Registrado(QStringLiteral("AbrirAlp"))
                       || TServico<IAbrirAlp>::Registrado(QStringLiteral("AbrirTelevenda"));
            });
        } else {
            // The ticket detail follows the main menu's item (its right).
            R.Detalhes->setVisible(parametrosGestao::ItemPrincipalVisivel("mniConsDetalhePassagem"));
            R.Detalhes->setEnabled(parametrosGestao::ItemPrincipalPermitido("mniConsDetalhePassagem"));
            VincularServico<IDetalhePassagem>(R.Detalhes);
        }
    }
    R.Grade->setReadOnly(true);
    R.Grade->setExOptions(R.Grade->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    R.Grade->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The footer is made before the menu and the grouping before SetAgrupamento, as the menu is
    // given both. The footer goes into the layout of the grid's own parent, below the grid.
    R.Rodape = new TKyDBGridFooter(R.Grade, R.Grade->parentWidget());
    R.Grade->parentWidget()->layout()->addWidget(R.Rodape);
    R.Menu = KyComandosGrade(*R.Grade, menu.constData(), R.Rodape);
    R.Grupos = KyAgrupamentoGrade(*R.Grade);
    R.Grupos->Grupos().SetSoma(P.SomaGrupo, P.FormatoGrupo);
    R.Menu->SetAgrupamento(R.Grupos);
}

void AbrirAlpDaLinha(TKyClientDataSet& Dados)
{
    // An empty list has no current row to read, so type and id stay empty and AbridorConsultaAlp
    // picks the screen for an empty type.
    const bool vazio = Dados.IsEmpty();
    const QString tipo = vazio ? QString() : Dados.FieldByName(QStringLiteral("ALP_Tipo")).AsString();
    const QString id = vazio ? QString() : Dados.FieldByName(QStringLiteral("ALP_Id")).AsString();
    TServico<IAbrirAlp>::Obter(AbridorConsultaAlp(tipo)).AbrirAlp(id);
}

namespace {

std::optional<QStringList> nomeEncontrado(const QString& Valor)
{
    // The database helpers answer an unknown code with an empty name; the look-up expects no value
    // for that, not a list holding an empty text.
    if (Valor.isEmpty())
        return std::nullopt;
    return QStringList{Valor};
}

} // namespace

void LigarEditsVoucherBPe(const TEditsVoucherBPe& E)
{
    LigarCodigo(E.Empresa, {E.EmpresaNome},
                {.Procurar = [](const Variant& c) { return nomeEncontrado(DM->Empresa_NomeUsual(c.toString())); },
                 .Buscar = buscaCodigo::Empresa()});
    LigarCodigo(
        E.Agencia, {E.AgenciaNome},
        {.Procurar = [](const Variant& c) { return nomeEncontrado(DM->Seccionamento_Nome(c.toString(), true)); },
         .Buscar = buscaCodigo::Seccionamento(true)});
    // The query returns the code and then the name. The null target skips the first column, so
    // only the name reaches an edit.
    LigarCodigo(E.UF, {nullptr, E.UFNome},
                {.Consulta = "SELECT Sigla, Nome FROM UF WHERE Sigla = :Codigo", .Buscar = buscaCodigo::UF()});
}

voucherBPe::TParametros LerEditsVoucherBPe(const TEditsVoucherBPe& E)
{
    voucherBPe::TParametros p;
    p.Empresa = E.Empresa->Text().trimmed();
    p.Agencia = E.Agencia->Text().trimmed();
    // The name look-up with the sector restriction on doubles as the test: an empty name means the
    // agency is unknown or outside the user's sectors. An empty agency skips it, as does a user
    // without the restriction.
    if (!p.Agencia.isEmpty() && DM->RestringirSetor() && DM->Seccionamento_Nome(p.Agencia, true).isEmpty())
        p.AgenciaForaDoSetor = true;
    // Upper case here as well, so the filter does not depend on how the text got into the edit.
    p.UF = E.UF->Text().trimmed().toUpper();
    p.DataInicial = E.DataInicial->Text().trimmed();
    p.DataFinal = E.DataFinal->Text().trimmed();
    return p;
}
