#pragma once

// The itinerary filter: the first page of the screens that work on the fares or tolls of a set of
// itineraries (the toll query here, the manual fare table and the fare reports of the fares
// subsystem). It is never opened by itself: a descendant adds its own pages and reads the filter
// straight from the edits; this form reads and writes no data of its own beyond the look-ups.
//
// What a descendant uses:
//   - the edits, each read only when not empty (an empty one means no restriction, as the
//     descendant decides): edtEmpresa_Codigo, edtLinha_Codigo, edtSeccInicial_Codigo and
//     edtSeccFinal_Codigo as text, edtPoderConcedente_Id and edtTipoVeiculo_Id as integers, the
//     text of cbxDataVigencia as a date ("dd/mm/yyyy"); the description edits for headings;
//   - FValidaItinerarioLinha: true after FormCreate, when ValidarFiltro demands a line or a
//     whole origin-destination pair; a descendant that filters without either sets it false in
//     its own FormCreate, after calling this one;
//   - ValidarFiltro, run when the user moves from the filter page to the descendant's result page
//     (in its page-changing handler, before it loads data) or before it prints: it raises the
//     first fault with the offending control focused, and returns when the filter is complete;
//   - the two virtual operations it may override: CarregarVigencias (the authority's validity
//     dates into cbxDataVigencia) and ValidarFiltro (a descendant may run the inherited one first
//     and add its own checks, or replace them);
//   - MontarFiltro, to place rows of its own after the line's code, after the vehicle type's and
//     below the filter: a descendant constructs this form with TMontarDepois and calls it once
//     its own members exist.
// FormCreate does not call Preparar: a descendant's FormCreate calls this one first, sets its own
// state and calls Preparar last.

#include "uBaseAssMap.h"
#include "uLayoutPagina.h"

#include <vector>

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

// A descendant's own rows on the filter page.
struct TFiltroItinerarioProprias {
    std::vector<TKyLayoutRow> Linha = {};
    std::vector<TKyLayoutRow> TipoVeiculo = {};
    std::vector<TKyLayoutRow> Abaixo = {};
};

class TFFiltroItinerarioDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFFiltroItinerarioDlg(QWidget* AOwner = nullptr);

    // In declaration order, which is the order ValidarFiltro validates them in.
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;
    TKyComboEdit* edtSeccInicial_Codigo = nullptr;
    TKyEdit* edtSeccInicial_Nome = nullptr;
    TKyComboEdit* edtSeccFinal_Codigo = nullptr;
    TKyEdit* edtSeccFinal_Nome = nullptr;
    TKyComboBox* cbxDataVigencia = nullptr;

    bool FValidaItinerarioLinha = true;

    // The authority's validity dates, newest first, keeping the chosen one when the new list has
    // it (else the newest is chosen); an empty authority leaves the list empty.
    virtual void CarregarVigencias();
    // Validates every edit of the form (a descendant's too), then checks the filter in the fixed
    // order; raises the first fault's message with its control focused.
    virtual void ValidarFiltro();
    // The vehicle type's description as the type edit shows it: with a line code only a type that
    // one of the line's prefixes uses has one; empty when none.
    QString BuscarDescricaoTipoVeiculo(const QString& Linha_Codigo, int TipoVeiculo_Id);

    // The look-ups the edits run when validated, and their search buttons.
    void edtEmpresa_CodigoValidate();
    void edtPoderConcedente_IdValidate();
    void edtLinha_CodigoValidate();
    void edtSeccInicial_CodigoValidate();
    void edtSeccFinal_CodigoValidate();
    void edtTipoVeiculo_IdValidate();
    void edtEmpresa_CodigoButtonClick();
    void edtPoderConcedente_IdButtonClick();
    void edtLinha_CodigoButtonClick();
    void edtSeccInicial_CodigoButtonClick();
    void edtSeccFinal_CodigoButtonClick();
    void edtTipoVeiculo_IdButtonClick();

protected:
    void FormCreate() override;

private:
    void secaoValidate(TKyComboEdit* Codigo, TKyEdit* Nome);
    void secaoButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome);

protected:
    // The filter page is built by the descendant's MontarFiltro, after its members exist.
    struct TMontarDepois {};
    TFFiltroItinerarioDlg(QWidget* AOwner, TMontarDepois);
    void MontarFiltro(TFiltroItinerarioProprias Proprias);
    // The filter's codes checked as on leaving them, in the page's order.
    void ValidarCodigos();
};
