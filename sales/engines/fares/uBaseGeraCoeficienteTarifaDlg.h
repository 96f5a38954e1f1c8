#pragma once

// The base of the dialogs that take a fare validity's values from another validity of the same
// granting authority, adjusted by a percentage, and preview them before Ok writes them: the
// authority, the source validity, the percentage, "Calcular" and the preview grid, above "&Ok" and
// "&Cancelar". It has no virtual operations of its own; a generation dialog derives from it so:
//
//   TFGerarXDlg::TFGerarXDlg(QWidget* AOwner) : TFBaseGeraCoeficienteTarifaDlg(AOwner)
//   {
//       CalcularClick = [this] { btnCalcularClick(); };      // what "Calcular" runs
//       MontarControles(pnlAbaixo, {...});                   // rows of its own
//   }
//   void TFGerarXDlg::FormCreate()
//   {
//       TFBaseGeraCoeficienteTarifaDlg::FormCreate();
//       cds->Criar({...});                                   // the preview's fields
//       AtualizarControles();
//   }
//   void TFGerarXDlg::FormShow()
//   {
//       TFBaseGeraCoeficienteTarifaDlg::FormShow();
//       Iniciar(descricaoDoPoder, idDoPoder);                 // authority, percentage 0, validities
//   }
//   void TFGerarXDlg::btnCalcularClick()
//   {
//       edtReajuste->Validate();
//       cds->EmptyDataSet(); AtualizarControles();
//       ... read VigenciaTarifa_Id() / VigenciaTarifaData() and edtReajuste->AsFloat() or AsCurrency(),
//       ... append the preview rows to cds ...
//       cds->First(); AtualizarControles();                  // Ok is now available
//   }
//
// Ok closes through FormCloseQuery, where the subclass writes the preview (an error raised there
// keeps the dialog open); Cancel discards it.

#include "uBaseDlg.h"

#include "DateTime.h"

#include <functional>
#include <vector>

class QVBoxLayout;
class TKyButton;
class TKyClientDataSet;
class TKyComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFBaseGeraCoeficienteTarifaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFBaseGeraCoeficienteTarifaDlg(QWidget* AOwner = nullptr);

    // "Poder concedente": the authority's description; read-only, passed over by Tab.
    TKyEdit* edtPoderConcedente = nullptr;
    // "Data de vigência": the source validities, text the date "dd/mm/yyyy", object the id.
    TKyComboBox* cbxVigencia = nullptr;
    // "Reajuste": the percentage, a float (digits, a sign and the decimal comma).
    TKyEdit* edtReajuste = nullptr;
    // "&Calcular": runs CalcularClick; its errors go to the application's handler.
    TKyButton* btnCalcular = nullptr;
    // The read-only preview grid over dts, and the preview rows, whose fields the subclass defines.
    TKyDBGrid* grdCoeficiente = nullptr;
    TKyDataSource* dts = nullptr;
    TKyClientDataSet* cds = nullptr;
    std::function<void()> CalcularClick;

    // The page's layout: pnlAcima, the row of the four controls above, pnlAbaixo, then the grid,
    // which takes the height left, and pnlRodape. A subclass builds rows of its own into the
    // three panels (MontarControles), which stay empty otherwise.
    QVBoxLayout* layDialogo = nullptr;
    QWidget* pnlAcima = nullptr;
    QWidget* pnlAbaixo = nullptr;
    QWidget* pnlRodape = nullptr;

    // The authority's description shown, the percentage formatted "#,##0.00%" at 0, and every
    // validity of the authority in cbxVigencia, newest first, none chosen; then AtualizarControles.
    void Iniciar(const QString& PoderConcedente_Descricao, int PoderConcedente_Id);
    // The chosen validity's id (0 when none) and its date (a zero date when none).
    int VigenciaTarifa_Id() const;
    TDateTime VigenciaTarifaData() const;

    // "Calcular" is enabled while a validity is chosen and the percentage is not empty; Ok while
    // the preview has a current record.
    void AtualizarControles();
    // Run on the user's choice of a validity and on every change of the percentage's text.
    void cbxVigenciaChange();
    void edtReajusteChange();

private:
    // The dates of cbxVigencia's items, in the same order.
    std::vector<TDateTime> FDatas;
};
