/*
 * Searches View_Horario for a schedule and copies the chosen row into a THorario. LocalizarHorario
 * is the way in: it creates the dialog, hands over the extra condition and the line code, and
 * shows it modally. Localizar builds and opens the query while the dialog is up, and Preencher
 * reads the current result row once the user has accepted. The SELECT list and Preencher therefore
 * depend on each other by column name.
 */
#include "uLocalizarHorarioDlg.h"

#include "KyMessages.h"
#include "KyMetadata.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"

#include <QPushButton>

namespace {

const QString SParametrosInsuficientes = QStringLiteral("Parâmetros insuficientes para esta operação.");

} // namespace

TFLocalizarHorarioDlg::TFLocalizarHorarioDlg(QWidget* AOwner) : TFLocalizarDlg(AOwner)
{
    setObjectName(QStringLiteral("FLocalizarHorarioDlg"));
    setWindowTitle(QStringLiteral("Localizar horário"));
    pagMestre->setTitle(QStringLiteral("Localizar horário"));
    Parametro("Hora de saída", edtHorario_HoraSaida);
    Parametro("Sentido", cbxHorario_Sentido, true);
}

// Needs a line or a departure time; a direction alone is refused, as it would narrow the search
// very little. Both fields are validated before they are tested for null.
void TFLocalizarHorarioDlg::Localizar()
{
    edtLinha_Codigo->Validate();
    edtHorario_HoraSaida->Validate();
    if (edtLinha_Codigo->IsNull() && edtHorario_HoraSaida->IsNull()) {
        // Focus moves first, because raising the error leaves the method.
        edtLinha_Codigo->setFocus();
        RaiseError(SParametrosInsuficientes);
    }
    // Each test is switched off when its parameter is null, so one fixed text serves any mix of
    // filled fields. With a line and no time, the HoraSaida test holds for every row and all
    // departures of that line are listed.
    const QString condicao =
        TKyMetadata::ComposeConditions({QStringLiteral("(:Linha_Codigo IS NULL OR Linha_Codigo = :Linha_Codigo)"
                                                       " AND (:Sentido IS NULL OR Horario_Sentido = :Sentido)"
                                                       " AND (:HoraSaida IS NULL OR Horario_HoraSaida = :HoraSaida)"),
                                        Filtro});
    // Preencher reads these columns by name, including many that the grid does not show, so a
    // column removed here breaks it. The last list only chooses what is displayed, with titles and
    // widths.
    Abrir(QStringLiteral("SELECT Horario_Id, Linha_Id, Linha_Codigo, Linha_Descricao, Horario_Descricao,"
                         " Horario_HoraSaida, Horario_Sentido, TipoVeiculo_Id, TipoVeiculo_DescEmpresa,"
                         " TipoVeiculo_DescReduzida, TipoVeiculo_CategoriaZVD, Horario_Intermediario, VizoPoltrona_Id,"
                         " VizoPoltrona_Descricao, VizoPoltrona_Poltronas, SeccRef_Id, SeccRef_Codigo, SeccRef_Nome"
                         " FROM View_Horario WHERE ")
              + condicao + QStringLiteral(" ORDER BY Linha_Codigo, Horario_Sentido, Horario_HoraSaida"),
          {{"Linha_Codigo", TextoOuNulo(edtLinha_Codigo->Text())},
           {"Sentido", TextoOuNulo(cbxHorario_Sentido->Text())},
           {"HoraSaida", HoraOuNula(edtHorario_HoraSaida), ftTime}},
          {{"Linha_Codigo", "Linha", 6},
           {"Linha_Descricao", "Descrição da linha", 40},
           {"Horario_Descricao", "Descrição do horário", 40},
           {"Horario_HoraSaida", "Hora de saída", 5, "hh:nn"},
           {"TipoVeiculo_DescReduzida", "Tipo veículo", 15}});
}

// Needs an open result positioned on the chosen row, so it is called after the dialog was accepted
// and before it is destroyed. Fields of the record not assigned here keep their values.
void TFLocalizarHorarioDlg::Preencher(THorario& Dados) const
{
    const auto s = [this](const char* c) { return qryResultado->FieldByName(c).AsString(); };
    const auto i = [this](const char* c) { return qryResultado->FieldByName(c).AsInteger(); };
    Dados.Id = i("Horario_Id");
    Dados.HoraSaida = qryResultado->FieldByName("Horario_HoraSaida").AsDateTime();
    Dados.Sentido = s("Horario_Sentido");
    Dados.Descricao = s("Horario_Descricao");
    Dados.Linha.Id = i("Linha_Id");
    Dados.Linha.Codigo = s("Linha_Codigo");
    Dados.Linha.Descricao = s("Linha_Descricao");
    Dados.TipoVeiculo.Id = i("TipoVeiculo_Id");
    Dados.TipoVeiculo.Descricao = s("TipoVeiculo_DescEmpresa");
    Dados.TipoVeiculo.CategoriaZVD = s("TipoVeiculo_CategoriaZVD");
    // The record keeps this value in 8 bits, hence the explicit narrowing from int.
    Dados.Intermediario = std::int8_t(i("Horario_Intermediario"));
    Dados.VizoPoltrona.Id = i("VizoPoltrona_Id");
    Dados.VizoPoltrona.Descricao = s("VizoPoltrona_Descricao");
    Dados.VizoPoltrona.Poltronas = i("VizoPoltrona_Poltronas");
    Dados.SeccRef.Id = i("SeccRef_Id");
    Dados.SeccRef.Codigo = s("SeccRef_Codigo");
    Dados.SeccRef.Nome = s("SeccRef_Nome");
}

// On any result other than mrOk the record is left untouched. The smart pointer frees the dialog
// on both paths, after Preencher has read from its query.
bool LocalizarHorario(THorario& Dados, const QString& Filtro)
{
    std::unique_ptr<TFLocalizarHorarioDlg> dlg(CreateForm<TFLocalizarHorarioDlg>());
    dlg->Filtro = Filtro;
    dlg->edtLinha_Codigo->setText(Dados.Linha.Codigo);
    if (dlg->ShowModal() != mrOk)
        return false;
    dlg->Preencher(Dados);
    return true;
}
