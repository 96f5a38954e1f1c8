#pragma once

// The band editor "Edição de quebra": the break fields and options of a break band and the lines
// and pitch of any band of a stored layout, written to its GeraLst row when closed with OK.

#include "KyInputDlgForm.h"

#include <QString>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SqlConnection;

// The band editor of band Banda (1..5) of report Codigo, modal; true when closed with OK.
bool ExibirRsEditaQuebra(SqlConnection* Connection, std::int64_t Codigo, int Banda);

class TFRsEditaQuebra : public KyInputDlgForm {
    Q_OBJECT
public:
    explicit TFRsEditaQuebra(QWidget* parent = nullptr);
    ~TFRsEditaQuebra() override;

    // The report (its Codigo) and the band (1 to 5) edited.
    void setQuebra(SqlConnection* Connection, std::int64_t Relatorio, int Quebra);

    // Fills the lists with the report's fields, sets the window up for the band and reads its
    // settings.
    void Preparar();
    // Writes the band's settings in one update of the report's row.
    void Gravar();

    QGroupBox* grpOrdenacao = nullptr;
    std::array<QComboBox*, 4> cbxCampo{}; // cbxCampo1 .. cbxCampo4
    QLineEdit* edtLinhas = nullptr;
    QCheckBox* chkNovaPagina = nullptr;
    QCheckBox* chkTodasPaginas = nullptr;
    QCheckBox* chkTitulosColunas = nullptr;
    QCheckBox* chkRodape = nullptr;
    QGroupBox* rdgFonte = nullptr;
    QButtonGroup* grpFonte = nullptr; // the options of rdgFonte by position 0 to 4
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    SqlConnection* FConnection = nullptr;
    std::int64_t FRelatorio = 0;
    int FQuebra = 0;
};
