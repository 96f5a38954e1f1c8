#pragma once

// A page of the ticket reports with two selection lists, boarding above alighting: regions,
// states, localities or sections (or one agency list alone), each filled by typing its key, by a
// search, and for sections by whole states, section groups or a CEEM's poles, each entry once; an
// empty list restricts nothing. A form builds it into its wizard with one call, prepares its lists
// in FormCreate, and reads the ids when it loads:
//   FRegiao = new TPaginaOrigemDestino(this, {.Pagina = "pagRegiao", .Base = "Regiao", ...});
//   FRegiao->Preparar();                             // in FormCreate
//   p.RegiaoEmbarque = FRegiao->IdsEmbarque();

#include "KyEventos.h"

#include <QList>
#include <QObject>
#include <QStringList>

class TFBaseAss;
class TKyClientDataSet;
class WizardPage;

enum class TListaOrigemDestino { Agencia, Seccionamento, Regiao, UF, Localidade };

struct TVarianteOrigemDestino {
    const char* Pagina = nullptr;
    const char* Titulo = nullptr;
    const char* Subtitulo = nullptr;
    TListaOrigemDestino Tipo = TListaOrigemDestino::Regiao;
    // The lists are cds<Base>Embarque and cds<Base>Desembarque (or cds<Base> alone for an agency
    // list), their grids grd..., navigators nav... and groups grp...
    const char* Base = nullptr;
    const char* Embarque = nullptr;
    const char* Desembarque = nullptr;
    // An agency list: the section types its search, its typed code and its state keep to.
    QStringList TiposAgencia = {};
    // An agency list's search title.
    const char* TituloBusca = "Localizar agência";
};

class TPaginaOrigemDestino : public QObject {
    Q_OBJECT
public:
    TPaginaOrigemDestino(TFBaseAss* Form, TVarianteOrigemDestino Variante);

    WizardPage* Pagina = nullptr;
    // The alighting list is null for an agency list.
    TKyClientDataSet* Embarque = nullptr;
    TKyClientDataSet* Desembarque = nullptr;

    // The lists' fields and key look-ups, and the posting of a row being typed when the page is
    // left forward.
    void Preparar();
    QList<int> IdsEmbarque();
    QList<int> IdsDesembarque();

private:
    void lista(const char* Nome, const char* Titulo, TKyClientDataSet*& Dados);
    TFBaseAss* FForm;
    TVarianteOrigemDestino FVariante;
    TKyEventos FEventos;
};
