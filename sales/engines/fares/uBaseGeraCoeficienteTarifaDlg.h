#pragma once

// The base of the dialogs that take a fare validity's values from another validity of the same
// granting authority, adjusted by a percentage, and preview them before Ok writes them: the
// authority, the source validity, the percentage, "Calcular" and the preview grid, above "&Ok" and
// "&Cancelar". It has no virtual operations of its own; a generation dialog derives from it so:
//
//   TFGerarXDlg::TFGerarXDlg(QWidget* AOwner) : TFBaseGeraCoeficienteTarifaDlg(AOwner)
//   {
//       CalcularClick = [this] { btnCalcularClick(); };      // what "Calcular" runs
//       layDialogo->insertWidget(layDialogo->indexOf(grdCoeficiente), ...); // rows of its own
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

class QGridLayout;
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

    // The page's layout: layParametros (the four controls above, in its row 0, columns 0 to 3),
    // then the grid, which takes the height left. A subclass inserts rows of its own with
    // layDialogo->insertWidget/insertLayout before the grid's index, adds legends after it, and
    // places further controls in layParametros (taking a control out with removeWidget before
    // placing it again elsewhere).
    QVBoxLayout* layDialogo = nullptr;
    QGridLayout* layParametros = nullptr;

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
