/*
 * Searches connections by the line, schedule hour, trip hour and departure date of their first
 * stretch, and hands the chosen id back. The constructor extends the inherited search form with
 * the trip fields and the grid's colour and key handlers. Localizar checks the period, then opens
 * the query through the base's Abrir; ExibirCadastro and LocalizarConexao both read Conexao_Id
 * from the current row of that result.
 */
#include "uLocalizarConexaoDlg.h"

#include "DataModule.h"
#include "DateTime.h"
#include "KyConnect.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "Principal.h"
#include "uConexaoSql.h"
#include "uConsHorarioAlvos.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QLabel>

#include <cmath>
#include <memory>

namespace localizarConexao {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SPeriodoInvalido = QStringLiteral("Período inválido.");
const QString SPeriodoSuperior = QStringLiteral("O período não pode ser superior a %d dias.");
// Both the check in Localizar and its message take the limit from here, so they can't disagree.
constexpr int kDiasPeriodo = 30;
const QString SCadHorarioConexao = QStringLiteral("TFCadHorarioConexao");

} // namespace localizarConexao

TFLocalizarConexaoDlg::TFLocalizarConexaoDlg(QWidget* AOwner) : TFLocalizarDlg(AOwner)
{
    setObjectName(QStringLiteral("FLocalizarConexaoDlg"));
    setWindowTitle(QStringLiteral("Localizar conexão"));
    resize(760, 460);
    pagMestre->setTitle(QStringLiteral("Localizar conexão"));
    lblLinha_Codigo->setText(QStringLiteral("Linha inicial"));
    edtLinha_Codigo->setToolTip(QStringLiteral("Código da linha inicial"));
    // A connection has no direction of its own.
    cbxHorario_Sentido->hide();
    edtHorario_HoraSaida->setToolTip(QStringLiteral("Horário normal"));
    btnLocalizar->setToolTip(QStringLiteral("Localizar agora"));
    Parametro("Horário", edtHorario_HoraSaida);
    Parametro("Hora saída",
              {.Name = "edtViagem_HoraSaida", .Hint = "Hora de saída da viagem", .Into = &edtViagem_HoraSaida}, true);
    Parametro("Data inicial", {.Name = "edtViagem_DataInicial",
                               .Hint = "Data de saída inicial",
                               .Default = TDateTime::today(),
                               .Into = &edtViagem_DataInicial});
    Parametro("Data final",
              {.Name = "edtViagem_DataFinal",
               .Hint = "Data de saída final",
               .Default = TDateTime::today(),
               .Into = &edtViagem_DataFinal},
              true);

    // Matrix rows are written in red. The value is read for the row being painted, not for the
    // current record, and a negative row number carries no record to read.
    grdResultado->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() < 0)
            return;
        const Variant m = qryResultado->ViewValue(g.DrawnRow(), qryResultado->FieldByName("Matriz"));
        if (m.toString().compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0)
            fonte = QColor(Qt::red);
    };
    grdResultado->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_F5)
            return;
        // Zeroing the key marks F5 as handled. Errors are caught inside the handler because an
        // exception must not travel through Qt's event dispatch.
        Key = 0;
        try {
            ExibirCadastro();
        } catch (...) {
            HandleControlException();
        }
    };
    KyConnect(edtViagem_DataInicial, &TKyEdit::exited, this, [this] { edtViagem_DataInicialExit(); });
}

// Only a final date that falls behind is moved: leaving 10 March with a final date of 5 March sets
// the latter to 10 March, while 20 March stays. With either field empty nothing changes.
void TFLocalizarConexaoDlg::edtViagem_DataInicialExit()
{
    if (edtViagem_DataInicial->IsNull() || edtViagem_DataFinal->IsNull())
        return;
    if (edtViagem_DataFinal->AsDate() < edtViagem_DataInicial->AsDate())
        edtViagem_DataFinal->setAsDate(edtViagem_DataInicial->AsDate());
}

void TFLocalizarConexaoDlg::ExibirCadastro()
{
    const QAction* item = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadHorarioConexao")) : nullptr;
    // F5 does nothing, without a message, unless the menu item is usable, the registry is
    // registered and a row exists. Activity is tested before emptiness, and both before the id is
    // read below.
    if (!item || !item->isVisible() || !item->isEnabled()
        || !TServico<TExibirCadastroFiltrado>::Registrado(localizarConexao::SCadHorarioConexao)
        || !qryResultado->Active() || qryResultado->IsEmpty())
        return;
    TServico<TExibirCadastroFiltrado>::Obter(localizarConexao::SCadHorarioConexao)
        .Exibir(QStringLiteral("HorarioConexao.Id = ")
                + QString::number(qryResultado->FieldByName("Conexao_Id").AsInteger()));
}

void TFLocalizarConexaoDlg::Localizar()
{
    edtLinha_Codigo->Validate();
    edtHorario_HoraSaida->Validate();
    edtViagem_HoraSaida->Validate();
    if (edtViagem_DataInicial->IsNull()) {
        edtViagem_DataInicial->setFocus();
        RaiseErrorFmt(localizarConexao::SCampoEmBranco, {QStringLiteral("Data inicial")});
    }
    // An empty final date means a search of one day, and the field shows it.
    if (edtViagem_DataFinal->IsNull())
        edtViagem_DataFinal->setAsDate(edtViagem_DataInicial->AsDate());
    const TDateTime inicial = edtViagem_DataInicial->AsDate();
    const TDateTime final = edtViagem_DataFinal->AsDate();
    if (final < inicial) {
        edtViagem_DataInicial->setFocus();
        RaiseError(localizarConexao::SPeriodoInvalido);
    }
    // The difference is rounded to whole days and the limit itself passes: 1 to 31 March gives 30
    // and is accepted, 1 March to 1 April gives 31 and is refused.
    if (std::lround(final.value() - inicial.value()) > localizarConexao::kDiasPeriodo) {
        edtViagem_DataFinal->setFocus();
        RaiseErrorFmt(localizarConexao::SPeriodoSuperior, {localizarConexao::kDiasPeriodo});
    }
    using namespace conexaosql;
    // The inner SELECT computes the first-stretch values so that the outer WHERE can filter on
    // their aliases. A null line or hour switches its own condition off, but the dates always
    // apply, so a connection whose first stretch gives no departure date is not found. Conexao_Id
    // settles ties in the order.
    Abrir(QStringLiteral("SELECT * FROM (SELECT HorarioConexao.Id AS Conexao_Id, %1 AS Linha_Saida,"
                         " %2 AS Horario_HoraSaida, %3 AS Viagem_HoraSaida, %4 AS Viagem_DataSaida,"
                         " %5 AS Viagem_DataHoraSaida, %6 AS Trecho,"
                         " IF(HorarioConexao.Matriz <> 0, 'Sim', 'Não') AS Matriz,"
                         " IF(HorarioConexao.Confirmado <> 0, 'Sim', 'Não') AS Confirmado FROM HorarioConexao) c"
                         " WHERE (:Linha_Codigo IS NULL OR Linha_Saida = :Linha_Codigo)"
                         " AND (:Horario_HoraSaida IS NULL OR Horario_HoraSaida = :Horario_HoraSaida)"
                         " AND (:Viagem_HoraSaida IS NULL OR Viagem_HoraSaida = :Viagem_HoraSaida)"
                         " AND Viagem_DataSaida BETWEEN :Viagem_DataInicial AND :Viagem_DataFinal"
                         " ORDER BY Viagem_DataSaida, Viagem_HoraSaida, Conexao_Id")
              .arg(PrimeiroTrecho(QStringLiteral("Linha.Codigo")), PrimeiroTrecho(QStringLiteral("Horario.HoraSaida")),
                   PrimeiroTrecho(QStringLiteral("Viagem.HoraSaida")),
                   PrimeiroTrecho(QStringLiteral("Viagem.DataSaida")),
                   PrimeiroTrecho(QStringLiteral("TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)")), Trecho()),
          {{"Linha_Codigo", TextoOuNulo(edtLinha_Codigo->Text().trimmed())},
           {"Horario_HoraSaida", HoraOuNula(edtHorario_HoraSaida), ftTime},
           {"Viagem_HoraSaida", HoraOuNula(edtViagem_HoraSaida), ftTime},
           {"Viagem_DataInicial", inicial, ftDate},
           {"Viagem_DataFinal", final, ftDate}},
          {{"Linha_Saida", "Linha", 8},
           {"Viagem_DataHoraSaida", "Saída", 15, "dd/mm  hh:nn  ddd"},
           {"Trecho", "Descrição do trecho", 73},
           {"Matriz", "Matriz?", 10},
           {"Confirmado", "Confirmado?", 10}});
}

bool LocalizarConexao(THorarioConexao& Dados)
{
    std::unique_ptr<TFLocalizarConexaoDlg> dlg(CreateForm<TFLocalizarConexaoDlg>());
    if (dlg->ShowModal() != mrOk)
        return false;
    // Reached only after OK, so a cancelled search leaves Dados as it was. Clearing comes first,
    // otherwise it would wipe the id set next.
    LimparRegistro(Dados);
    Dados.Id = dlg->qryResultado->FieldByName("Conexao_Id").AsInteger();
    return true;
}
