#pragma once

// What the find dialogs (schedule, trip, connection) share: a one-page wizard with the parameter
// panel, "&Localizar", the result grid and its record count. Finish is enabled only while the
// result has rows, a double click on a row confirms it, and Enter presses "&Localizar" while the
// focus is among the parameters and Finish while it is in the grid.

#include "KyEventos.h"
#include "Params.h"
#include "uBaseDlg.h"

#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;
struct TKyLayoutRow;

struct TColunaLocalizar {
    const char* Campo;
    const char* Titulo;
    int Largura;
    const char* Formato = nullptr;
};

class TFLocalizarDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFLocalizarDlg(QWidget* AOwner = nullptr);

    QWidget* pnlParametros = nullptr;
    QLabel* lblLinha_Codigo = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtHorario_HoraSaida = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    QPushButton* btnLocalizar = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    QLabel* lblRegistros = nullptr;
    TKyZReadOnlyQuery* qryResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;

    // "&Localizar": the dialog's checks, then its search.
    void btnLocalizarClick();
    void grdResultadoDblClick();
    void edtLinha_CodigoButtonClick();
    // The line's description from its code; an empty code clears it.
    void edtLinha_CodigoValidate();

    void FormShow() override;

protected:
    // Adds a labelled control to the parameter panel, on a new row or beside the last one; its label.
    QLabel* Parametro(const char* Rotulo, QWidget* Controle, bool AoLado = false);
    // The same with the control a layout row builds (and hands to its member).
    QLabel* Parametro(const char* Rotulo, const TKyLayoutRow& Linha, bool AoLado = false);
    // The checks of "&Localizar" and the search; each dialog its own.
    virtual void Localizar() = 0;
    // Opens the result of the statement and shows the columns given, hiding the others.
    void Abrir(const QString& Sql, const SqlBinds& Binds, std::initializer_list<TColunaLocalizar> Colunas);
    // An edit's text as a bound value: NULL when empty.
    static Variant TextoOuNulo(const QString& Texto);
    static Variant HoraOuNula(TKyEdit* Edit);

private:
    void focoMudou(QWidget* Novo);
    void atualizarFinish();

    QGridLayout* m_grade = nullptr;
    int m_linha = -1;
    int m_coluna = 0;

    TKyEventos FEventos; // the last member
};
